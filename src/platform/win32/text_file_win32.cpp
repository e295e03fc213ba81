// Whole small text files on Windows (the settings file), over the wide Win32 functions.

#include "platform/text_file.h"

#include <windows.h>

#include <climits>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/win32/wide_string.h"
#include "platform/win32/write_beside_win32.h"

namespace shotdater {

const char kSystemLineEnd[] = "\r\n";

namespace {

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
  return win32::WriteBeside(
      win32::WidePath(path), true, true, [&contents](const std::wstring& sibling) {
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
  if (path.empty()) return false;
  const std::filesystem::path folder(win32::WidePath(path));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace shotdater
