// Each system call of the Linux half's table told to the fault hook as the point it stands for,
// with what the call touches: the name it is given, or the path the kernel has for a
// descriptor (an unnamed file's is "... (deleted)").

#include "support/system_faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/linux/system_calls_linux.h"

namespace shotdater::test {

namespace {

using posix::SystemCalls;

std::atomic<FaultHook> hook{nullptr};

Fault At(FaultPoint point, std::string_view what) {
  const FaultHook current = hook.load();
  return current == nullptr ? Fault::kNone : current(point, what);
}

const SystemCalls& Own() {
  return posix::SystemsOwnCalls();
}

std::string PathOf(int fd) {
  char path[PATH_MAX];
  const ssize_t length =
      ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

// What a name given with a folder touches: the folder's own path for ".", a descriptor's path
// for "/proc/self/fd/N".
std::string Touched(int folder, const char* name) {
  if (std::strcmp(name, ".") == 0) return PathOf(folder);
  constexpr std::string_view kProc = "/proc/self/fd/";
  if (std::string_view(name).starts_with(kProc)) return PathOf(std::atoi(name + kProc.size()));
  return name;
}

int Failed(Fault fault) {
  errno = fault == Fault::kInterrupted ? EINTR : EIO;
  return -1;
}

// A photo's open stands as opened once its status is read: the descriptors opened so, until
// then, with their names.
std::mutex openingMutex;
std::map<int, std::string> opening;
// The photo that the copy on this thread reads from (the clone comes first), so that its reads
// count as the copy's steps and not the reader's.
thread_local int copyFrom = -1;

bool IsPhotoOpen(int flags) {
  return (flags & (O_NOCTTY | O_NONBLOCK)) == (O_NOCTTY | O_NONBLOCK) && (flags & O_DIRECTORY) == 0;
}

int OpenAt(int folder, const char* name, int flags, mode_t mode) {
  if (folder == AT_FDCWD && flags == posix::kZoneOpenFlags &&
      At(FaultPoint::kZoneLoad, name) != Fault::kNone) {
    return Failed(Fault::kIoError);
  }
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    if (At(FaultPoint::kUnnamed, Touched(folder, name)) != Fault::kNone) {
      errno = EOPNOTSUPP;  // as a file system without unnamed files says
      return -1;
    }
  } else if ((flags & (O_PATH | O_DIRECTORY | O_NOFOLLOW)) == (O_PATH | O_DIRECTORY | O_NOFOLLOW)) {
    if (At(FaultPoint::kSubOpen, name) != Fault::kNone) return Failed(Fault::kIoError);
  } else if ((flags & O_DIRECTORY) != 0 && (flags & O_PATH) == 0) {
    if (const Fault fault = At(FaultPoint::kListOpen, Touched(folder, name));
        fault != Fault::kNone) {
      return Failed(fault);
    }
  }
  const int fd = Own().openAt(folder, name, flags, mode);
  if (fd >= 0 && IsPhotoOpen(flags)) {
    copyFrom = -1;
    const std::lock_guard lock(openingMutex);
    opening[fd] = name;
  }
  return fd;
}

int Fstat(int fd, struct stat* status) {
  const int result = Own().fstat(fd, status);
  std::string name;
  {
    const std::lock_guard lock(openingMutex);
    const auto found = opening.find(fd);
    if (found == opening.end()) return result;
    name = found->second;
    opening.erase(found);
  }
  if (result == 0 && At(FaultPoint::kOpen, name) != Fault::kNone) return Failed(Fault::kIoError);
  return result;
}

int FstatAt(int folder, const char* name, struct stat* status, int flags) {
  // An examination follows links; the listing's and a leftover's look at the entry itself.
  if (flags == 0) {
    if (const Fault fault = At(FaultPoint::kExamine, name); fault != Fault::kNone) {
      return Failed(fault);
    }
  }
  return Own().fstatAt(folder, name, status, flags);
}

dirent* ReadDir(DIR* listing) {
  if (const Fault fault = At(FaultPoint::kListNext, PathOf(::dirfd(listing)));
      fault != Fault::kNone) {
    Failed(fault);
    return nullptr;
  }
  return Own().readDir(listing);
}

ssize_t PreadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  if (fd == copyFrom && At(FaultPoint::kCopyStep, {}) == Fault::kEndsEarly) return 0;
  return Own().preadAt(fd, buffer, size, offset);
}

ssize_t CopyFileRange(int in, off_t* inOffset, int out, off_t* outOffset, std::size_t size,
                      unsigned flags) {
  if (At(FaultPoint::kCopyStep, {}) == Fault::kEndsEarly) return 0;
  return Own().copyFileRange(in, inOffset, out, outOffset, size, flags);
}

int Clone(int out, int in) {
  copyFrom = in;
  if (At(FaultPoint::kCopyStep, {}) != Fault::kNone) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return Own().clone(out, in);
}

int LinkAt(int folder, const char* name, int newFolder, const char* newName, int flags) {
  if (At(FaultPoint::kName, newName) != Fault::kNone) return Failed(Fault::kIoError);
  return Own().linkAt(folder, name, newFolder, newName, flags);
}

int RenameAt(int folder, const char* name, int newFolder, const char* newName) {
  if (At(FaultPoint::kName, newName) != Fault::kNone) return Failed(Fault::kIoError);
  return Own().renameAt(folder, name, newFolder, newName);
}

// What a set of times does under the fault at the point; the set itself when it is made.
template <typename Set>
int SetTimes(const std::string& what, const timespec times[2], Set set) {
  switch (At(FaultPoint::kSetTimes, what)) {
    case Fault::kNone:
      return set(times);
    case Fault::kIgnored:
      return 0;
    case Fault::kShifted: {
      timespec shifted[2] = {times[0], times[1]};
      for (timespec& time : shifted) {
        if (time.tv_nsec != UTIME_OMIT && time.tv_nsec != UTIME_NOW) time.tv_sec += kShiftSeconds;
      }
      return set(shifted);
    }
    default:
      return Failed(Fault::kIoError);
  }
}

int Futimens(int fd, const timespec times[2]) {
  return SetTimes(PathOf(fd), times, [&](const timespec* set) { return Own().futimens(fd, set); });
}

int UtimensAt(int folder, const char* name, const timespec times[2], int flags) {
  return SetTimes(Touched(folder, name), times,
                  [&](const timespec* set) { return Own().utimensAt(folder, name, set, flags); });
}

constexpr SystemCalls kFaulty{OpenAt, Fstat,  FstatAt,  ReadDir,  PreadAt,  CopyFileRange,
                              Clone,  LinkAt, RenameAt, Futimens, UtimensAt};

}  // namespace

void SetSystemFaults(FaultHook next) {
  hook = next;
  posix::Calls() = next == nullptr ? Own() : kFaulty;
}

}  // namespace shotdater::test
