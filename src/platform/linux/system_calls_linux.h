#pragma once
// The system calls through which the Linux half reaches storage, in one table: a test puts its
// own versions in place of any of them (a failing disk, a flaky share, a FUSE driver that
// ignores times), and no call site holds a hook of its own.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>

namespace shotdater::posix {

struct SystemCalls {
  int (*openAt)(int folder, const char* name, int flags, mode_t mode);
  int (*fstat)(int fd, struct stat* status);
  int (*fstatAt)(int folder, const char* name, struct stat* status, int flags);
  dirent* (*readDir)(DIR* listing);
  ssize_t (*preadAt)(int fd, void* buffer, std::size_t size, off_t offset);
  ssize_t (*copyFileRange)(int in, off_t* inOffset, int out, off_t* outOffset, std::size_t size,
                           unsigned flags);
  int (*clone)(int out, int in);  // ioctl FICLONE: out shares in's blocks
  int (*linkAt)(int folder, const char* name, int newFolder, const char* newName, int flags);
  int (*renameAt)(int folder, const char* name, int newFolder, const char* newName);
  int (*futimens)(int fd, const timespec times[2]);
  int (*utimensAt)(int folder, const char* name, const timespec times[2], int flags);
};

// How the time zone's data is opened, by its whole path: the one open of the table with these
// flags alone, so that a test can fail the zone's load without failing anything else.
inline constexpr int kZoneOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// The table in use. Read without a lock: a test changes it only while no batch runs.
SystemCalls& Calls();
// The system's own calls, which the table holds unless a test changed it.
const SystemCalls& SystemsOwnCalls();

}  // namespace shotdater::posix
