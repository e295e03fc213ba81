// Whole small text files on Windows (the settings file), over the wide Win32 functions.

#include "platform/text_file.h"

#include <windows.h>

#include <climits>
#include <string>

#include "platform/win32/wide_string.h"
#include "platform/win32/write_beside_win32.h"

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
  // The old contents stay whole until the new ones are complete on disk; a read-only file and
  // a folder are refused. A folder's read-only attribute is not looked at: Windows ignores it
  // for folders (Explorer marks customised folders with it), and a folder the user may not
  // write refuses the new file.
  return win32::WriteBeside(win32::WidePath(path), true, [&contents](const std::wstring& sibling) {
    const HANDLE file = CreateFileW(sibling.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return GetLastError() == ERROR_FILE_EXISTS ? win32::Written::kNameTaken
                                                 : win32::Written::kFailed;
    }
    bool ok = WriteAll(file, contents) && FlushFileBuffers(file);
    if (!CloseHandle(file)) ok = false;
    return ok ? win32::Written::kDone : win32::Written::kFailed;
  });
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
