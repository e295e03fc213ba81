#include "platform/posix/write_beside_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/faults.h"
#include "platform/posix/at_path_posix.h"
#include "platform/posix/file_mode_posix.h"

namespace shotdater::posix {

namespace {

// A name for the new file: the target's name and six letters, as mkstemp makes them, but in the
// target's folder as opened, which mkstemp cannot take.
std::string SiblingName(const std::string& targetName, unsigned attempt) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^
                       (static_cast<std::uint64_t>(::getpid()) << 32) ^
                       (attempt * 0x9E3779B97F4A7C15u);
  std::string name = targetName + ".";
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    name += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
  }
  return name;
}

}  // namespace

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

namespace {

// The earlier target, when there is one, may be replaced: only a target known to be absent, or
// a file that someone may write, is. A check that fails for another reason than absence (a
// failing disk, a link that loops) keeps whatever may be there.
bool MayReplace(const NameIn& place) {
  struct stat earlier {};
  int result;
  do {
    if (const Fault fault = InjectedFault(FaultPoint::kExamine, place.name);
        fault != Fault::kNone) {
      errno = fault == Fault::kInterrupted ? EINTR : EIO;
      result = -1;
    } else {
      result = ::fstatat(place.folder, place.name.c_str(), &earlier, 0);
    }
  } while (result != 0 && errno == EINTR);
  if (result != 0) return errno == ENOENT;
  // Root could rename over a read-only file; the user who made it read-only meant to keep it.
  return !S_ISDIR(earlier.st_mode) && (earlier.st_mode & kAnyWrite) != 0;
}

// The folder part of a name as AtPath gives it ("." for a name without one).
std::string FolderOfName(const std::string& name) {
  const std::string::size_type slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : name.substr(0, slash);
}

// The name of a file without one, which links it into a folder.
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

enum class Named { kDone, kFailed, kCannot };

// Gives the unnamed file a name beside the target, one that nothing had. kCannot when the system
// cannot name it at all (no /proc and no right to link by descriptor), so that a named file is
// written instead.
Named NameBeside(int fd, const NameIn& place, std::string& siblingName) {
  const std::string& targetName = place.name;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    siblingName = SiblingName(targetName, attempt);
    if (::linkat(AT_FDCWD, ProcPath(fd).c_str(), place.folder, siblingName.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      return Named::kDone;
    }
    if (errno == EEXIST) continue;
    if (errno != ENOENT) return Named::kFailed;
    // No /proc: linking by the descriptor itself needs a privilege that root has.
    if (::linkat(fd, "", place.folder, siblingName.c_str(), AT_EMPTY_PATH) == 0) {
      return Named::kDone;
    }
    if (errno == EEXIST) continue;
    return errno == ENOENT || errno == EPERM ? Named::kCannot : Named::kFailed;
  }
  return Named::kFailed;
}

// Fills a file that has no name until it is whole, then names it and renames it over the
// target: a process killed at any moment before leaves nothing beside the target. Empty when
// the file system makes no unnamed files, or names none (then a named file is written).
std::optional<bool> WriteUnnamed(const NameIn& place, std::optional<mode_t> mode, bool durable,
                                 const std::function<bool(int fd)>& fill) {
  const std::string folderPart = FolderOfName(place.name);
  int fd;
  if (InjectedFault(FaultPoint::kUnnamed, place.name) != Fault::kNone) {
    fd = -1;
  } else {
    fd = ::openat(place.folder, folderPart.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                  CreationMode(mode));
  }
  if (fd < 0) return std::nullopt;
  bool ok = GiveMode(fd, mode) && fill(fd) && (!durable || ::fsync(fd) == 0);
  std::string siblingName;
  Named named = Named::kFailed;
  if (ok) {
    named = NameBeside(fd, place, siblingName);
    ok = named == Named::kDone;
  }
  if (::close(fd) != 0) ok = false;
  if (named == Named::kCannot) return std::nullopt;
  if (ok) {
    ok = ::renameat(place.folder, siblingName.c_str(), place.folder, place.name.c_str()) == 0;
  }
  if (!ok && named == Named::kDone) ::unlinkat(place.folder, siblingName.c_str(), 0);
  return ok;
}

}  // namespace

bool WriteBeside(const std::string& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill) {
  const AtPath place(target, kSiblingSuffixLength);
  if (!place.Ok()) return false;
  return WriteBeside(NameIn{place.Folder(), place.Name()}, mode, durable, fill);
}

bool WriteBeside(const NameIn& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill) {
  if (target.lookFirst && !MayReplace(target)) return false;
  if (const std::optional<bool> written = WriteUnnamed(target, mode, durable, fill)) {
    return *written;
  }

  // A file system without unnamed files (FAT on a memory card, some network shares): the new
  // file has its name from the start, and is removed again on any failure.
  std::string siblingName;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    siblingName = SiblingName(target.name, attempt);
    fd = ::openat(target.folder, siblingName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  CreationMode(mode));
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = GiveMode(fd, mode) && fill(fd) && (!durable || ::fsync(fd) == 0);
  // A failed close of a written file counts as a failed write (NFS reports errors there).
  if (::close(fd) != 0) ok = false;
  if (ok) {
    ok = ::renameat(target.folder, siblingName.c_str(), target.folder, target.name.c_str()) == 0;
  }
  if (!ok) ::unlinkat(target.folder, siblingName.c_str(), 0);
  return ok;
}

}  // namespace shotdater::posix
