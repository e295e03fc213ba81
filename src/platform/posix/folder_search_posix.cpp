// Folder listings on POSIX systems, one entry at a time.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/faults.h"
#include "platform/folder_search.h"
#include "platform/posix/at_path_posix.h"

namespace shotdater {

namespace {

// A read interrupted again and again is given up as failed rather than tried for ever.
constexpr int kAttempts = 100;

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
  bool failed = false;
};

FolderSearch::FolderSearch(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  impl_->folder = folder;
  impl_->failed = true;
  // A program started while the listing is open (the window's, on another thread) must not
  // inherit it.
  const posix::AtPath place(folder);
  if (!place.Ok()) return;
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
    fd = Injected(FaultPoint::kListOpen, folder)
             ? -1
             : ::openat(place.Folder(), place.Name(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno != EINTR) return;
  }
  if (fd < 0) return;
  impl_->dir = ::fdopendir(fd);
  if (impl_->dir == nullptr) {
    ::close(fd);
    return;
  }
  impl_->failed = false;
}

FolderSearch::~FolderSearch() {
  if (impl_->dir != nullptr) ::closedir(impl_->dir);
}

bool FolderSearch::Next(FolderEntry& entry) {
  if (impl_->dir == nullptr) return false;
  const dirent* found = nullptr;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // readdir tells the end from an error only by errno.
    errno = 0;
    found = Injected(FaultPoint::kListNext, impl_->folder) ? nullptr : ::readdir(impl_->dir);
    if (found != nullptr || errno != EINTR) break;
  }
  if (found == nullptr) {
    impl_->failed = errno != 0;
    // What came after a failed read is not trusted to be the rest of the listing.
    ::closedir(impl_->dir);
    impl_->dir = nullptr;
    return false;
  }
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

bool FolderSearch::Failed() const {
  return impl_->failed;
}

}  // namespace shotdater
