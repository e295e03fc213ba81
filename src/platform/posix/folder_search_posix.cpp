// Folder listings on POSIX systems, one entry at a time.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/faults.h"
#include "platform/folder_search.h"
#include "platform/photo_file.h"
#include "platform/posix/at_path_posix.h"
#include "platform/posix/file_id_posix.h"
#include "platform/posix/interrupted_posix.h"

namespace shotdater {

namespace {

// Sets errno as the fault would.
bool Injected(FaultPoint point, const std::string& folder) {
  const Fault fault = InjectedFault(point, folder);
  if (fault == Fault::kNone) return false;
  errno = fault == Fault::kInterrupted ? EINTR : EIO;
  return true;
}

}  // namespace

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
  const int fd = posix::Retried([&] {
    return Injected(FaultPoint::kListOpen, folder)
               ? -1
               : ::openat(in, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  });
  if (fd < 0) return;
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
  const dirent* found = posix::Retried(
      [&] {
        // readdir tells the end from an error only by errno.
        errno = 0;
        return Injected(FaultPoint::kListNext, impl_->folder) ? nullptr : ::readdir(impl_->dir);
      },
      [](const dirent* entry) { return entry == nullptr; });
  if (found == nullptr) {
    impl_->failed = errno != 0;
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
    if (::fstatat(::dirfd(impl_->dir), found->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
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
