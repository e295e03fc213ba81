// Folder listings on POSIX systems, one entry at a time.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder_search.h"
#include "platform/linux/at_path_linux.h"
#include "platform/linux/file_id_linux.h"
#include "platform/linux/interrupted_linux.h"
#include "platform/linux/system_calls_linux.h"
#include "platform/photo_file.h"

namespace shotdater {

struct FolderSearch::Impl {
  std::string folder;
  DIR* dir = nullptr;
  bool failed = true;

  // Opens the listing of name in folder (AT_FDCWD and a path, or a held folder and ".").
  void Open(int in, const char* name);
};

FolderSearch::FolderSearch(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  impl_->folder = folder;
  const posix::AtPath place(folder);
  if (place.Ok()) impl_->Open(place.Folder(), place.Name());
}

FolderSearch::FolderSearch(const PhotoFolder& folder) : impl_(std::make_unique<Impl>()) {
  impl_->folder = folder.Path();
  if (folder.handle_ >= 0) impl_->Open(static_cast<int>(folder.handle_), ".");
}

void FolderSearch::Impl::Open(int in, const char* name) {
  // A program started while the listing is open (the window's, on another thread) must not
  // inherit it.
  const SystemResult<int> opened = posix::Made("openat", [&] {
    return posix::Calls().openAt(in, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK, 0);
  });
  if (opened.Failed()) return;
  const int fd = opened.value;
  dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  failed = false;
}

FolderSearch::~FolderSearch() {
  if (impl_->dir != nullptr) ::closedir(impl_->dir);
}

bool FolderSearch::Next(FolderEntry& entry) {
  if (impl_->dir == nullptr) return false;
  // readdir tells the end from an error only by errno, which Made clears first.
  const SystemResult<const dirent*> read = posix::Made(
      "readdir", [&]() -> const dirent* { return posix::Calls().readDir(impl_->dir); },
      [](const dirent* entry) { return entry == nullptr; });
  const dirent* found = read.value;
  if (found == nullptr) {
    impl_->failed = read.Failed();
    // What came after a failed read is not trusted to be the rest of the listing.
    ::closedir(impl_->dir);
    impl_->dir = nullptr;
    return false;
  }
  entry.name = found->d_name;
  entry.isFolder = false;
  entry.isLink = found->d_type == DT_LNK;
  entry.seen = {};
  if (found->d_type == DT_DIR || found->d_type == DT_UNKNOWN) {
    // The folder's identity as listed, so that the one opened later is known to be this entry;
    // some file systems report no type at all. A link is never looked through.
    struct stat st {};
    if (posix::Calls().fstatAt(::dirfd(impl_->dir), found->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.isFolder = S_ISDIR(st.st_mode);
      entry.isLink = S_ISLNK(st.st_mode);
      if (entry.isFolder) entry.seen = posix::FileIdOf(st);
    } else {
      entry.isFolder = found->d_type == DT_DIR;
    }
  }
  return true;
}

bool FolderSearch::Failed() const {
  return impl_->failed;
}

}  // namespace shotdater
