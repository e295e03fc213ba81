// UTF-8 and UTF-16 conversions for the Win32 side of the platform layer.

#include "platform/win32/wide_string.h"

#include <windows.h>

#include <climits>

#include "base/utf8.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide Win32 functions take UTF-16");

namespace shotdater::win32 {

bool ToWide(std::string_view utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.find('\0') != std::string_view::npos) return false;
  // A surrogate kept as its own code came from a system name that holds one (ToUtf8): it names
  // that file again.
  std::u16string units;
  if (!AppendUtf16(units, utf8, true)) return false;
  wide.assign(units.begin(), units.end());
  return true;
}

std::string ToUtf8(std::wstring_view wide) {
  std::string utf8;
  AppendUtf8OfUtf16(
      utf8, std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
  return utf8;
}

std::wstring WidePath(std::string_view utf8) {
  std::wstring path;
  if (!ToWide(utf8, path)) return {};
  return LongPath(std::move(path));
}

std::wstring LongPath(std::wstring path) {
  // CreateDirectoryW stops 12 characters short of MAX_PATH; take the prefix from there on.
  constexpr std::size_t kClassicLimit = MAX_PATH - 12;
  if (path.size() < kClassicLimit || path.starts_with(LR"(\\?\)")) return path;

  // The prefix turns off the system's clean-up of the path ("/" for "\", "." and ".."), so the
  // path is made absolute and clean first.
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

}  // namespace shotdater::win32
