// The file functions by path and by bare handle on Windows, for the stamping step that calls
// them; the photo file does the same work through one handle. File dates convert through the
// local-time conversions that both systems share.

#include <windows.h>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/win32/file_time.h"
#include "platform/win32/wide_string.h"
#include "platform/win32/write_beside_win32.h"

namespace shotdater {

namespace {

HANDLE ToHandle(FileHandle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// Last error of a failed call, never 0, so that a failure is never taken for success.
int LastError() {
  const DWORD error = GetLastError();
  return error != 0 ? static_cast<int>(error) : ERROR_GEN_FAILURE;
}

// Windows refuses to write a read-only file, administrators included; Wine as root does not.
bool IsReadOnly(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  return !GetFileInformationByHandle(handle, &info) ||
         (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

FileHandle FileOpenReadWrite(const std::string& path) {
  const std::wstring wide = win32::WidePath(path);
  if (wide.empty()) return kInvalidHandle;
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return kInvalidHandle;
  if (GetFileType(handle) != FILE_TYPE_DISK || IsReadOnly(handle)) {
    CloseHandle(handle);
    return kInvalidHandle;
  }
  return reinterpret_cast<FileHandle>(handle);
}

FileDate FileGetDate(FileHandle handle) {
  FILETIME lastWrite;
  if (!GetFileTime(ToHandle(handle), nullptr, nullptr, &lastWrite)) return kFileDateReadFailed;
  const FileDate fileDate = DateTimeToFileDate(UtcToLocal(win32::InstantOf(lastWrite).seconds));
  return fileDate == kNoFileDate ? kFileDateReadFailed : fileDate;
}

void FileClose(FileHandle handle) {
  if (handle != kInvalidHandle) CloseHandle(ToHandle(handle));
}

int FileSetDate(const std::string& path, FileDate fileDate) {
  FILETIME lastWrite;
  try {
    if (!win32::FileTimeOf(FileInstant{LocalToUtc(FileDateToDateTime(fileDate)), 0}, lastWrite)) {
      return ERROR_INVALID_PARAMETER;
    }
  } catch (const EConvertError&) {
    return ERROR_INVALID_PARAMETER;
  }
  const std::wstring wide = win32::WidePath(path);
  if (wide.empty()) return ERROR_INVALID_NAME;
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  int result = 0;
  if (IsReadOnly(handle)) {
    result = ERROR_ACCESS_DENIED;
  } else if (!SetFileTime(handle, nullptr, nullptr, &lastWrite)) {
    result = LastError();
  }
  CloseHandle(handle);
  return result;
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  return win32::CopyBeside(win32::WidePath(source), win32::WidePath(target));
}

}  // namespace shotdater
