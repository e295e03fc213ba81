// What a path names (path_kind.h) and which file it reaches (file_id.h), on Windows, over the
// wide Win32 functions.

#include <windows.h>

#include <string>

#include "platform/file_id.h"
#include "platform/path_kind.h"
#include "platform/win32/file_id_win32.h"
#include "platform/win32/system_calls_win32.h"
#include "platform/win32/system_error_win32.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

// INVALID_FILE_ATTRIBUTES, with its error, when the path cannot be examined.
SystemResult<DWORD> Attributes(const std::string& path) {
  constexpr const char* kWhat = "GetFileAttributesW";
  const std::wstring wide = win32::WidePath(path);
  if (wide.empty()) return {INVALID_FILE_ATTRIBUTES, win32::Refused(ERROR_INVALID_NAME, kWhat)};
  return win32::Made(
      kWhat, [&] { return win32::Calls().getFileAttributes(wide.c_str()); },
      [](DWORD attributes) { return attributes == INVALID_FILE_ATTRIBUTES; });
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  const SystemResult<DWORD> attributes = Attributes(path);
  if (!attributes.Failed()) {
    return (attributes.value & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kFolder : PathKind::kFile;
  }
  // A missing folder on the way, a file taken for a folder, or a name that names nothing.
  switch (static_cast<DWORD>(attributes.error.code)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return PathKind::kMissing;
    default:
      return PathKind::kUnknown;
  }
}

bool GetFileId(const std::string& path, FileId& id) {
  const std::wstring wide = win32::WidePath(path);
  if (wide.empty()) return false;
  // Backup semantics opens a folder; without FILE_FLAG_OPEN_REPARSE_POINT a link is followed,
  // so a link and the folder it leads to have one identity.
  const HANDLE handle = win32::Calls().createFile(
      wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!ok) return false;
  id = win32::FileIdOf(info);
  return true;
}

bool OnNetworkShare(const std::string& path) {
  // \\server\share\... (and its long form \\?\UNC\...) always goes over the network;
  // a drive letter does when it is mapped to a share.
  if (path.starts_with("\\\\?\\UNC\\") || path.starts_with("//") ||
      (path.starts_with("\\\\") && !path.starts_with("\\\\?\\"))) {
    return true;
  }
  const std::wstring wide = win32::WidePath(path);
  if (wide.empty()) return false;
  wchar_t volume[MAX_PATH + 1];
  if (!GetVolumePathNameW(wide.c_str(), volume, MAX_PATH + 1)) return false;
  return GetDriveTypeW(volume) == DRIVE_REMOTE;
}

}  // namespace shotdater
