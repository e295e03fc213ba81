#pragma once
// A file's identity as its status tells it on POSIX systems.

#include <sys/stat.h>

#include <cstdint>

#include "platform/file_id.h"

namespace shotdater::posix {

// Device and inode.
inline FileId FileIdOf(const struct stat& status) {
  return FileId{static_cast<std::uint64_t>(status.st_dev),
                static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace shotdater::posix
