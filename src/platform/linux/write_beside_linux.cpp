#include "platform/linux/write_beside_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/temporary_name.h"
#include "platform/file_instant.h"
#include "platform/linux/at_path_linux.h"
#include "platform/linux/file_mode_linux.h"
#include "platform/linux/interrupted_linux.h"
#include "platform/linux/system_calls_linux.h"

namespace shotdater::posix {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = Retried([&] { return ::write(fd, data, size); });
    if (written < 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

SystemError SetFileTimes(int at, const char* name, const timespec (&times)[2], int flags) {
  // The C library takes no name for the open file itself as an error.
  return name == nullptr
             ? Once("futimens", [&] { return Calls().futimens(at, times); }).error
             : Once("utimensat", [&] { return Calls().utimensAt(at, name, times, flags); }).error;
}

namespace {

enum class EarlierTarget {
  kNone,         // nothing has the target's name
  kReplaceable,  // a file that someone may write
  kKept,         // anything else, or what could not be examined
};

// A check that fails for another reason than absence (a failing disk, a link that loops) keeps
// whatever may be there.
EarlierTarget Examine(const NameIn& place) {
  struct stat earlier {};
  const SystemResult<int> examined = Made(
      "fstatat", [&] { return Calls().fstatAt(place.folder, place.name.c_str(), &earlier, 0); });
  if (const SystemError& error = examined.error) {
    return error.Is(ENOENT) ? EarlierTarget::kNone : EarlierTarget::kKept;
  }
  // Root could rename over a read-only file; the user who made it read-only meant to keep it.
  const bool replaceable = !S_ISDIR(earlier.st_mode) && (earlier.st_mode & kAnyWrite) != 0;
  return replaceable ? EarlierTarget::kReplaceable : EarlierTarget::kKept;
}

// The folder part of a name as AtPath gives it ("." for a name without one).
std::string FolderOfName(const std::string& name) {
  const std::string::size_type slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : name.substr(0, slash);
}

// The name of an open file that reaches it whatever its name: it links an unnamed file into a
// folder, and sets the times of a file after its close.
std::string ProcPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// The permission bits a new file is made with: mode where the umask and the folder let it.
mode_t CreationMode(std::optional<mode_t> mode) {
  return mode ? *mode : 0666;
}

// Gives the new file mode unless it was made with it. Asking what it got costs no round trip on
// a network share (its creation told it), where changing it would.
bool GiveMode(int fd, std::optional<mode_t> mode) {
  if (!mode) return true;
  struct statx made {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_MODE, &made) == 0 && (made.stx_mode & 07777) == *mode) {
    return true;
  }
  return ::fchmod(fd, *mode) == 0;
}

enum class Named {
  kDone,
  kTaken,   // something has that name already
  kFailed,  // the system refused for another reason
  kCannot,  // the system names no unnamed file at all (no /proc, no right to link by descriptor)
};

// Links the unnamed file to name in folder; never replaces what has that name.
Named Link(int fd, int folder, const std::string& name) {
  const std::string proc = ProcPath(fd);
  const SystemError byProc =
      Once("linkat", [&] {
        return Calls().linkAt(AT_FDCWD, proc.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
      }).error;
  if (!byProc) return Named::kDone;
  if (byProc.Is(EEXIST)) return Named::kTaken;
  if (!byProc.Is(ENOENT)) return Named::kFailed;
  // No /proc: linking by the descriptor itself needs a privilege that root has.
  const SystemError byDescriptor =
      Once("linkat", [&] {
        return Calls().linkAt(fd, "", folder, name.c_str(), AT_EMPTY_PATH);
      }).error;
  if (!byDescriptor) return Named::kDone;
  if (byDescriptor.Is(EEXIST)) return Named::kTaken;
  return byDescriptor.Is(ENOENT) || byDescriptor.Is(EPERM) ? Named::kCannot : Named::kFailed;
}

// Links the unnamed file to a temporary name beside the target, one that nothing had.
Named LinkTemporary(int fd, const NameIn& place, std::string& temporary) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary = place.name + TemporarySuffix(attempt);
    const Named named = Link(fd, place.folder, temporary);
    if (named != Named::kTaken) return named;
  }
  return Named::kFailed;
}

bool RenameOverTarget(const NameIn& place, const std::string& temporary) {
  return Calls().renameAt(place.folder, temporary.c_str(), place.folder, place.name.c_str()) == 0;
}

// A handle on the file that outlives its descriptor without holding it open (O_PATH), so that
// its times can be read and set once it is closed without looking its name up again, which costs
// a round trip on a network share. -1 without /proc.
int PathHandle(int fd) {
  return ::open(ProcPath(fd).c_str(), O_PATH | O_CLOEXEC);
}

// Fills the new file and gives it its mode and, with times, its times: it has them from the
// moment it has a name, should the process end right then.
bool FillNew(int fd, std::optional<mode_t> mode, bool durable,
             const std::function<bool(int fd)>& fill, const NewFileTimes* times) {
  if (!GiveMode(fd, mode) || !fill(fd)) return false;
  if (times != nullptr) {
    const timespec values[2] = {times->access, times->lastWrite};
    if (SetFileTimes(fd, nullptr, values, 0)) return false;
  }
  return !durable || ::fsync(fd) == 0;
}

// The last-write time of the named file, through its handle where there is one (else by name).
std::optional<FileInstant> LastWriteOf(int handle, const NameIn& place) {
  struct statx stored {};
  const bool read = handle >= 0 ? ::statx(handle, "", AT_EMPTY_PATH, STATX_MTIME, &stored) == 0
                                : ::statx(place.folder, place.name.c_str(), AT_SYMLINK_NOFOLLOW,
                                          STATX_MTIME, &stored) == 0;
  if (!read || (stored.stx_mask & STATX_MTIME) == 0) return std::nullopt;
  return FileInstant{stored.stx_mtime.tv_sec, stored.stx_mtime.tv_nsec};
}

// Gives the named, closed file its times, unless they were set before it was named and read
// back so, and reads its last-write time back. Through its handle where there is one (which
// costs no second lookup on a share), else by name.
void KeepTimes(int handle, const NameIn& place, NewFileTimes& times, bool setBefore) {
  const FileInstant asked{times.lastWrite.tv_sec,
                          static_cast<std::uint32_t>(times.lastWrite.tv_nsec)};
  if (setBefore) {
    times.stored = LastWriteOf(handle, place);
    if (times.stored == asked) return;
  }
  const timespec values[2] = {times.access, times.lastWrite};
  if (handle >= 0) {
    SetFileTimes(AT_FDCWD, ProcPath(handle).c_str(), values, 0);
  } else {
    SetFileTimes(place.folder, place.name.c_str(), values, AT_SYMLINK_NOFOLLOW);
  }
  times.stored = LastWriteOf(handle, place);
}

// Fills a file that has no name until it is whole. Without an earlier target it is then linked
// straight to the target's name; else it is linked to a temporary name and renamed over the
// target, so that replacing stays one atomic step. Its times are set before it has a name: the
// file systems that make unnamed files keep them, and a process killed once it is named leaves
// it with them. Empty when the file system makes no unnamed files, or names none (then a named
// file is written).
std::optional<bool> WriteUnnamed(const NameIn& place, bool noEarlier, std::optional<mode_t> mode,
                                 bool durable, const std::function<bool(int fd)>& fill,
                                 NewFileTimes* times) {
  const std::string folderPart = FolderOfName(place.name);
  const int fd = Calls().openAt(place.folder, folderPart.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                CreationMode(mode));
  if (fd < 0) return std::nullopt;
  bool ok = FillNew(fd, mode, durable, fill, times);
  // The name the file has now: the target's, a temporary one, or none.
  std::string linked;
  Named named = Named::kTaken;
  if (ok && noEarlier) {
    named = Link(fd, place.folder, place.name);
    if (named == Named::kDone) linked = place.name;
  }
  // An earlier target, or one that appeared meanwhile, is replaced.
  if (ok && named == Named::kTaken) {
    std::string temporary;
    named = LinkTemporary(fd, place, temporary);
    if (named == Named::kDone) linked = temporary;
  }
  ok = ok && named == Named::kDone;
  const int handle = ok && times != nullptr ? PathHandle(fd) : -1;
  if (::close(fd) != 0) ok = false;
  if (named == Named::kCannot) return std::nullopt;
  if (ok && linked != place.name) {
    ok = RenameOverTarget(place, linked);
    if (ok) linked = place.name;
  }
  if (!ok && !linked.empty()) ::unlinkat(place.folder, linked.c_str(), 0);
  if (ok && times != nullptr) KeepTimes(handle, place, *times, true);
  if (handle >= 0) ::close(handle);
  return ok;
}

}  // namespace

bool WriteBeside(const std::string& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill) {
  const AtPath place(target, kTemporarySuffixLength);
  if (!place.Ok()) return false;
  return WriteBeside(NameIn{place.Folder(), place.Name()}, mode, durable, fill);
}

bool WriteBeside(const NameIn& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill, NewFileTimes* times) {
  const EarlierTarget earlier = target.lookFirst ? Examine(target) : EarlierTarget::kNone;
  if (earlier == EarlierTarget::kKept) return false;
  if (const std::optional<bool> written =
          WriteUnnamed(target, earlier == EarlierTarget::kNone, mode, durable, fill, times)) {
    return *written;
  }

  // A file system without unnamed files (FAT on a memory card, network shares): the new file has
  // a temporary name from the start, and is removed again on any failure. Its times are set once
  // it is closed and named: FUSE drivers and SMB servers set times of their own at either.
  std::string temporary;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = target.name + TemporarySuffix(attempt);
    const SystemResult<int> made = Once("openat", [&] {
      return Calls().openAt(target.folder, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CreationMode(mode));
    });
    if (made.Failed() && !made.error.Is(EEXIST)) return false;
    fd = made.value;
  }
  if (fd < 0) return false;

  bool ok = FillNew(fd, mode, durable, fill, nullptr);
  const int handle = ok && times != nullptr ? PathHandle(fd) : -1;
  // A failed close of a written file counts as a failed write (NFS reports errors there).
  if (::close(fd) != 0) ok = false;
  if (ok) ok = RenameOverTarget(target, temporary);
  if (!ok) ::unlinkat(target.folder, temporary.c_str(), 0);
  if (ok && times != nullptr) KeepTimes(handle, target, *times, false);
  if (handle >= 0) ::close(handle);
  return ok;
}

}  // namespace shotdater::posix
