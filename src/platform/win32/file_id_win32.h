#pragma once
// A file's identity as its handle tells it on Windows.

#include <windows.h>

#include <cstdint>

#include "platform/file_id.h"

namespace shotdater::win32 {

// The volume's serial number, and the file's index on it in one number.
inline FileId FileIdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Whether attributes and the reparse tag that came with them (a listing's dwReserved0, a
// handle's FileAttributeTagInfo) stand for a link to another name: a symbolic link or a
// junction. Other reparse points (files kept in the cloud, deduplicated files) are files.
inline bool IsNameLink(DWORD attributes, DWORD reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparseTag);
}

// A time as one number, as a listing's entry and its open handle both tell it.
inline std::uint64_t TimeNumber(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace shotdater::win32
