// What a path names (path_kind.h) and which file it reaches (file_id.h), on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/file_id.h"
#include "platform/linux/at_path_linux.h"
#include "platform/linux/file_id_linux.h"
#include "platform/linux/interrupted_linux.h"
#include "platform/linux/system_calls_linux.h"
#include "platform/path_kind.h"

namespace shotdater {

namespace {

// The error when the path cannot be examined, an interrupted examination made again.
SystemError StatPath(const std::string& path, struct stat& st) {
  return posix::RetriedResult([&]() -> SystemResult<int> {
           const posix::AtPath place(path);
           if (!place.Ok()) return {-1, place.Error()};
           return posix::Once("fstatat", [&] {
             return posix::Calls().fstatAt(place.Folder(), place.Name(), &st, 0);
           });
         })
      .error;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat st {};
  const SystemError error = StatPath(path, st);
  if (!error) return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kFile;
  // ENOTDIR: a file stands where the path needs a folder, so nothing of that name can exist;
  // a name too long, or with a zero byte, names nothing either.
  return error.Is(ENOENT) || error.Is(ENOTDIR) || error.Is(ENAMETOOLONG) ? PathKind::kMissing
                                                                         : PathKind::kUnknown;
}

bool GetFileId(const std::string& path, FileId& id) {
  struct stat st {};
  if (StatPath(path, st)) return false;
  id = posix::FileIdOf(st);
  return true;
}

bool OnNetworkShare(const std::string& path) {
  // The kernel's magic numbers of the file systems that reach another machine (FUSE for sshfs
  // and the like: the kernel cannot tell a local FUSE file system apart, and it pays a round
  // trip to its daemon for every call as well).
  static constexpr std::array<unsigned long, 10> kRemote{
      0x6969,      // NFS
      0x517B,      // SMB
      0xFF534D42,  // CIFS
      0xFE534D42,  // SMB2
      0x65735546,  // FUSE
      0x5346414F,  // AFS
      0x73757245,  // Coda
      0x01021997,  // 9P
      0x00C36400,  // Ceph
      0x564C,      // NCP
  };
  struct statfs fs {};
  if (posix::Made("statfs", [&] { return ::statfs(path.c_str(), &fs); }).Failed()) return false;
  const auto type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
  for (const unsigned long remote : kRemote) {
    if (type == remote) return true;
  }
  return false;
}

}  // namespace shotdater
