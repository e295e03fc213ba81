// File and folder tests on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/faults.h"
#include "platform/files.h"
#include "platform/posix/at_path_posix.h"

namespace shotdater {

namespace {

// False with errno set when the path cannot be examined.
bool StatPath(const std::string& path, struct stat& st) {
  if (const Fault fault = InjectedFault(FaultPoint::kExamine, path); fault != Fault::kNone) {
    errno = fault == Fault::kInterrupted ? EINTR : EIO;
    return false;
  }
  const posix::AtPath place(path);
  return place.Ok() && ::fstatat(place.Folder(), place.Name(), &st, 0) == 0;
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  return KindOfPath(path) == PathKind::kFolder;
}

bool FileExists(const std::string& path) {
  return KindOfPath(path) == PathKind::kFile;
}

PathKind KindOfPath(const std::string& path) {
  struct stat st {};
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (StatPath(path, st)) return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kFile;
    if (errno != EINTR) break;
  }
  // ENOTDIR: a file stands where the path needs a folder, so nothing of that name can exist;
  // a name too long, or with a zero byte, names nothing either.
  return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? PathKind::kMissing
                                                                      : PathKind::kUnknown;
}

bool GetFolderId(const std::string& path, FolderId& id) {
  struct stat st {};
  if (!StatPath(path, st)) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.node = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

}  // namespace shotdater
