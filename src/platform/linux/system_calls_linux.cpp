/*
 * Holds two tables of system calls: a constant one that forwards to the system, and a changeable
 * copy that Calls hands out by reference. Whatever is assigned through that reference applies to
 * the whole process until it is assigned back from SystemsOwnCalls.
 */
#include "platform/linux/system_calls_linux.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace shotdater::posix {

namespace {

// Filled by position, so the entries must follow the member order of SystemCalls. The lambdas
// capture nothing, which lets them convert to plain function pointers; openat and ioctl are
// variadic and would not fit the members' types directly.
constexpr SystemCalls kOwn{
    [](int folder, const char* name, int flags, mode_t mode) {
      return ::openat(folder, name, flags, mode);
    },
    [](int fd, struct stat* status) { return ::fstat(fd, status); },
    [](int folder, const char* name, struct stat* status, int flags) {
      return ::fstatat(folder, name, status, flags);
    },
    [](DIR* listing) { return ::readdir(listing); },
    [](int fd, void* buffer, std::size_t size, off_t offset) {
      return ::pread(fd, buffer, size, offset);
    },
    [](int in, off_t* inOffset, int out, off_t* outOffset, std::size_t size, unsigned flags) {
      return ::copy_file_range(in, inOffset, out, outOffset, size, flags);
    },
    [](int out, int in) { return ::ioctl(out, FICLONE, in); },
    [](int folder, const char* name, int newFolder, const char* newName, int flags) {
      return ::linkat(folder, name, newFolder, newName, flags);
    },
    [](int folder, const char* name, int newFolder, const char* newName) {
      return ::renameat(folder, name, newFolder, newName);
    },
    [](int fd, const timespec times[2]) { return ::futimens(fd, times); },
    [](int folder, const char* name, const timespec times[2], int flags) {
      return ::utimensat(folder, name, times, flags);
    },
};

// Copied from a constexpr table, so it is filled before any dynamic initializer runs.
SystemCalls calls = kOwn;

}  // namespace

SystemCalls& Calls() {
  return calls;
}

const SystemCalls& SystemsOwnCalls() {
  return kOwn;
}

}  // namespace shotdater::posix
