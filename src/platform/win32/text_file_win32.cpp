// Whole small text files on Windows (the settings file), over the wide Win32 functions.

#include "platform/text_file.h"

#include <windows.h>

#include <climits>
#include <string>

#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

DWORD Attributes(const std::wstring& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
}

bool IsFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder part of a path: up to its last "\" or "/", "." for a bare name.
std::wstring FolderOf(const std::wstring& path) {
  const std::wstring::size_type cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) {
    // "C:name" lies in the current folder of drive C.
    return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
  }
  if (cut == 0 || (cut == 2 && path[1] == L':')) return path.substr(0, cut + 1);  // a root
  return path.substr(0, cut);
}

bool WriteAll(HANDLE file, const std::string& contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    left -= written;
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  const std::wstring wide = win32::WidePath(path);
  if (wide.empty()) return false;
  // A folder fails the open (it needs backup semantics).
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(file) == FILE_TYPE_DISK;
  char buffer[8192];
  while (ok) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) ok = false;
    if (got == 0) break;
    contents.append(buffer, got);
  }
  CloseHandle(file);
  if (!ok) contents.clear();
  return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& contents) {
  const std::wstring target = win32::WidePath(path);
  if (target.empty()) return false;
  // A read-only file is refused whoever runs the program (Wine as root would replace it). A
  // folder's read-only attribute is not looked at: Windows ignores it for folders (Explorer
  // marks customised folders with it), and a folder the user may not write refuses the
  // temporary file below.
  const DWORD old = Attributes(target);
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (IsFolder(old) || (old & FILE_ATTRIBUTE_READONLY) != 0)) return false;

  // The old contents stay whole until the new ones are complete on disk.
  std::wstring sibling;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    sibling =
        target + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    file = CreateFileW(sibling.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, contents) && FlushFileBuffers(file);
  if (!CloseHandle(file)) ok = false;
  // A hidden settings file stays hidden.
  if (ok && exists) SetFileAttributesW(sibling.c_str(), old);
  if (ok) ok = MoveFileExW(sibling.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok) DeleteFileW(sibling.c_str());
  return ok;
}

bool ForceDirectories(const std::string& path) {
  std::wstring wide = win32::WidePath(path);
  while (wide.size() > 1 && (wide.back() == L'\\' || wide.back() == L'/') &&
         wide[wide.size() - 2] != L':') {
    wide.pop_back();
  }
  if (wide.empty()) return false;
  const DWORD attributes = Attributes(wide);
  if (attributes != INVALID_FILE_ATTRIBUTES) return IsFolder(attributes);
  // Make the missing parents first, from the root down.
  const std::wstring parent = FolderOf(wide);
  if (parent != wide && parent != L"." && Attributes(parent) == INVALID_FILE_ATTRIBUTES &&
      !ForceDirectories(win32::ToUtf8(parent))) {
    return false;
  }
  if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return false;
  }
  return IsFolder(Attributes(wide));
}

}  // namespace shotdater
