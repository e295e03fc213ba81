#pragma once
// The one way this program replaces a file on POSIX systems (a photo's backup, the settings
// file): the new contents go into a new file beside the target, which takes the target's name
// only when they are complete. The target's name thus holds either its earlier file, whole, or
// the whole new one, whatever fails or stops on the way.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/file_instant.h"
#include "platform/system_error.h"

namespace shotdater::posix {

// A target given as a name in an open folder (a descriptor; O_PATH is enough).
struct NameIn {
  int folder = AT_FDCWD;
  std::string name;
  // Without it, an earlier target is not looked for: the caller knows there is none (its
  // folder's listing said so), and whatever came meanwhile is replaced.
  bool lookFirst = true;
};

// The times a new file gets. An unnamed file gets them before it is named, so that it has them
// whenever it has a name, and again once named where that put others there; a file written
// under a temporary name gets them once it is closed and renamed, since fusefat and Samba
// servers give a file times of their own when it is closed or renamed.
struct NewFileTimes {
  timespec access{};
  timespec lastWrite{};
  // Filled in: the last-write time read back after they were set; none when it cannot be read.
  std::optional<FileInstant> stored;
};

// Writes the contents through fill, which gets the new file's descriptor and returns false to
// give up. The new file gets the permission bits mode, or without one those of any new file
// (0666 less the umask); it is made with them where the umask (or a default ACL) lets it, and
// given them afterwards elsewhere. When durable, it is on disk before it is named. Where the file
// system can, the new file has no name until fill is done (O_TMPFILE): then, without an earlier
// target, it is linked straight to the target's name, so that a process killed at any moment
// leaves nothing but a whole new file or none. Replacing an earlier target, or where the file
// system makes no unnamed files, it has a temporary name (the target's and TemporarySuffix) and
// is renamed over the target: a process killed meanwhile leaves that temporary file. An earlier
// target that is a folder, that nobody may write (no write bit, whoever runs the program), or
// that cannot be examined, is kept and nothing is written. With times, they are set and read
// back (NewFileTimes). False on any failure; no new file is left behind then.
bool WriteBeside(const NameIn& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill, NewFileTimes* times = nullptr);
// The same for a target given as a path.
bool WriteBeside(const std::string& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill);

// utimensat (futimens of the descriptor at without a name). The error when the times were
// refused; none when they were set.
SystemError SetFileTimes(int at, const char* name, const timespec (&times)[2], int flags);

// Writes every byte, going on after interruptions and short writes.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace shotdater::posix
