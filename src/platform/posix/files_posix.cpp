// File and folder tests on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/posix/at_path_posix.h"

namespace shotdater {

namespace {

bool StatPath(const std::string& path, struct stat& st) {
  const posix::AtPath place(path);
  return place.Ok() && ::fstatat(place.Folder(), place.Name(), &st, 0) == 0;
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool GetFolderId(const std::string& path, FolderId& id) {
  struct stat st {};
  if (!StatPath(path, st)) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.node = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

}  // namespace shotdater
