#include "platform/posix/write_beside_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/posix/at_path_posix.h"

namespace shotdater::posix {

namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr std::size_t kSuffixLength = 7;  // "." and six letters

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

bool WriteBeside(const std::string& target, std::optional<mode_t> mode, bool durable,
                 const std::function<bool(int fd)>& fill) {
  const AtPath place(target, kSuffixLength);
  if (!place.Ok()) return false;
  struct stat earlier {};
  if (::fstatat(place.Folder(), place.Name(), &earlier, 0) == 0) {
    // Root could rename over a read-only file; the user who made it read-only meant to keep it.
    if (S_ISDIR(earlier.st_mode) || (earlier.st_mode & kAnyWrite) == 0) return false;
  }

  const std::string targetName = place.Name();
  std::string siblingName;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    siblingName = SiblingName(targetName, attempt);
    fd = ::openat(place.Folder(), siblingName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  mode ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = fill(fd) && (!mode || ::fchmod(fd, *mode) == 0) && (!durable || ::fsync(fd) == 0);
  // A failed close of a written file counts as a failed write (NFS reports errors there).
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::renameat(place.Folder(), siblingName.c_str(), place.Folder(), place.Name()) == 0;
  if (!ok) ::unlinkat(place.Folder(), siblingName.c_str(), 0);
  return ok;
}

}  // namespace shotdater::posix
