// Path delimiters and upper-casing on Windows.

#include <windows.h>

#include <climits>

#include "platform/paths.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

bool IsPathDelimiter(char c) {
  return c == '\\' || c == '/' || c == ':';
}

char PathDelimiter() {
  return '\\';
}

std::string SystemUpperCase(std::string_view text) {
  std::wstring wide;
  if (win32::ToWide(text, wide) && wide.size() <= INT_MAX) {
    // Plain upper-casing, without the linguistic rules: "i" becomes "I" under every locale, as
    // the extensions compared with it are written.
    const int size = static_cast<int>(wide.size());
    std::wstring upper(wide.size(), L'\0');
    if (size == 0 || LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE, wide.data(), size,
                                   upper.data(), size, nullptr, nullptr, 0) == size) {
      return win32::ToUtf8(upper);
    }
  }
  // No UTF-8 (or no room for the mapping): letters of ASCII alone, other bytes as they are.
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace shotdater
