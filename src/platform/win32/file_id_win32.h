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

}  // namespace shotdater::win32
