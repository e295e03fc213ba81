// Folder listings on POSIX systems, one entry at a time.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/posix/at_path_posix.h"

namespace shotdater {

struct FolderSearch::Impl {
  DIR* dir = nullptr;
};

FolderSearch::FolderSearch(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  // The listing stays open while the walk is down in a subfolder, so a program started
  // meanwhile must not inherit it.
  const posix::AtPath place(folder);
  if (!place.Ok()) return;
  const int fd =
      ::openat(place.Folder(), place.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  impl_->dir = ::fdopendir(fd);
  if (impl_->dir == nullptr) ::close(fd);
}

FolderSearch::~FolderSearch() {
  if (impl_->dir != nullptr) ::closedir(impl_->dir);
}

bool FolderSearch::Next(FolderEntry& entry) {
  if (impl_->dir == nullptr) return false;
  const dirent* found = ::readdir(impl_->dir);
  if (found == nullptr) return false;
  entry.name = found->d_name;
  switch (found->d_type) {
    case DT_DIR:
      entry.isFolder = true;
      break;
    case DT_LNK:
    case DT_UNKNOWN: {
      // A link to a folder counts as a folder; some file systems report no type at all.
      struct stat st {};
      entry.isFolder =
          ::fstatat(::dirfd(impl_->dir), found->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      break;
    }
    default:
      entry.isFolder = false;
      break;
  }
  return true;
}

}  // namespace shotdater
