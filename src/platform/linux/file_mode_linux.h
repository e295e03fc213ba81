#pragma once
// Permission bits as the program reads them on POSIX systems.

#include <sys/stat.h>

namespace shotdater::posix {

// Any write bit. A file with none is read-only as the Windows attribute is, whoever the user:
// even root, who may write to it anyway, leaves such a file alone.
inline constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

}  // namespace shotdater::posix
