// Files on Windows: tests, the last-write time, copy and delete, over the wide Win32 functions.

#include <windows.h>
// <windows.h> maps DeleteFile to DeleteFileW; the program has its own DeleteFile.
#undef DeleteFile

#include <string>

#include "platform/exception.h"
#include "platform/files.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

HANDLE ToHandle(FileHandle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

DWORD Attributes(const std::string& path) {
  return GetFileAttributesW(win32::WidePath(path).c_str());
}

// The time-zone rules of the year in question: a year whose daylight-saving dates differ from
// today's (such as the United States before 2007) converts with its own dates. Falls back to
// the zone's present rules where the system keeps no history.
bool ZoneOfYear(WORD year, TIME_ZONE_INFORMATION& zone) {
  return GetTimeZoneInformationForYear(year, nullptr, &zone) ||
         GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
}

// Last error of a failed call, never 0, so that a failure is never taken for success.
int LastError() {
  const DWORD error = GetLastError();
  return error != 0 ? static_cast<int>(error) : ERROR_GEN_FAILURE;
}

// Windows refuses to write, replace or delete a read-only file, administrators included. Wine
// leaves that to the Unix permission bits, which root passes; the attribute is checked here as
// well so that a read-only file stays unchanged whoever runs the program, wherever.
bool IsReadOnly(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  return !GetFileInformationByHandle(handle, &info) ||
         (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool IsReadOnlyFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A name beside the target, for the copy that becomes the target once it is whole.
std::wstring TemporarySibling(const std::wstring& target) {
  return target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

FileHandle FileOpenReadWrite(const std::string& path) {
  // No sharing: while the program holds the file, no other program can change it. A read-only
  // file, a folder and a file another program holds open all fail here.
  const HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return kInvalidHandle;
  if (GetFileType(handle) != FILE_TYPE_DISK || IsReadOnly(handle)) {
    CloseHandle(handle);
    return kInvalidHandle;
  }
  return reinterpret_cast<FileHandle>(handle);
}

FileDate FileGetDate(FileHandle handle) {
  FILETIME lastWrite;
  SYSTEMTIME utc;
  SYSTEMTIME local;
  TIME_ZONE_INFORMATION zone;
  if (!GetFileTime(ToHandle(handle), nullptr, nullptr, &lastWrite) ||
      !FileTimeToSystemTime(&lastWrite, &utc) || !ZoneOfYear(utc.wYear, zone) ||
      !SystemTimeToTzSpecificLocalTime(&zone, &utc, &local)) {
    return kFileDateReadFailed;
  }
  const FileDate fileDate = DateTimeToFileDate(
      TDateTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
  return fileDate == kNoFileDate ? kFileDateReadFailed : fileDate;
}

void FileClose(FileHandle handle) {
  if (handle != kInvalidHandle) CloseHandle(ToHandle(handle));
}

int FileSetDate(const std::string& path, FileDate fileDate) {
  TDateTime value;
  try {
    value = FileDateToDateTime(fileDate);
  } catch (const EConvertError&) {
    return ERROR_INVALID_PARAMETER;
  }
  // Write access and no sharing, as for the open that read the old time: a read-only file or
  // one that another program holds keeps its time.
  const HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  if (IsReadOnly(handle)) {
    CloseHandle(handle);
    return ERROR_ACCESS_DENIED;
  }

  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(value.year);
  local.wMonth = static_cast<WORD>(value.month);
  local.wDay = static_cast<WORD>(value.day);
  local.wHour = static_cast<WORD>(value.hour);
  local.wMinute = static_cast<WORD>(value.minute);
  local.wSecond = static_cast<WORD>(value.second);
  SYSTEMTIME utc;
  FILETIME lastWrite;
  TIME_ZONE_INFORMATION zone;
  int result = 0;
  if (!ZoneOfYear(local.wYear, zone) || !TzSpecificLocalTimeToSystemTime(&zone, &local, &utc) ||
      !SystemTimeToFileTime(&utc, &lastWrite) ||
      !SetFileTime(handle, nullptr, nullptr, &lastWrite)) {
    result = LastError();
  }
  CloseHandle(handle);
  return result;
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  const std::wstring from = win32::WidePath(source);
  const std::wstring to = win32::WidePath(target);
  // A read-only target is neither replaced nor deleted, as on Windows.
  if (from.empty() || to.empty() || IsReadOnlyFile(to)) return false;
  // The copy is made under a temporary name and renamed over the target once it is whole:
  // CopyFileExW leaves a partial file behind on some systems (Wine among them) when it fails
  // part way, and that must never stand under the backup's name. The copy keeps the source's
  // bytes, attributes and last-write time; the rename keeps them too.
  const std::wstring temporary = TemporarySibling(to);
  if (!CopyFileExW(from.c_str(), temporary.c_str(), nullptr, nullptr, nullptr, 0)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  if (!MoveFileExW(temporary.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

bool DeleteFile(const std::string& path) {
  const std::wstring wide = win32::WidePath(path);
  return !IsReadOnlyFile(wide) && DeleteFileW(wide.c_str()) != 0;
}

bool GetFolderId(const std::string& path, FolderId& id) {
  // Backup semantics opens a folder; without FILE_FLAG_OPEN_REPARSE_POINT a link is followed,
  // so a link and the folder it leads to have one identity.
  const HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!ok) return false;
  id.device = info.dwVolumeSerialNumber;
  id.node = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace shotdater
