// The photo file on POSIX systems: one descriptor for the whole treatment of a photo. A batch
// treats tens of thousands of photos, so one without a backup costs six system calls: open,
// fstat (kind and old time), one pread of the first 4 KiB (the Exif header and IFD0 of every
// camera file), futimens, fstat (the time as stored) and close.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "base/buffered_read_stream.h"
#include "base/read_stream.h"
#include "base/stop.h"
#include "base/temporary_name.h"
#include "platform/file_id.h"
#include "platform/file_instant.h"
#include "platform/linux/at_path_linux.h"
#include "platform/linux/file_id_linux.h"
#include "platform/linux/file_mode_linux.h"
#include "platform/linux/interrupted_linux.h"
#include "platform/linux/system_calls_linux.h"
#include "platform/linux/write_beside_linux.h"
#include "platform/photo_file.h"

namespace shotdater {

namespace {

// Without blocking on a FIFO, and without becoming the controlling terminal of a device: what
// is not a regular file is only opened to be told apart and closed again.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// A copy looks at a stop request at least this often, so that an interrupt is not kept waiting
// for a whole raw file.
constexpr std::size_t kCopyChunk = 4 << 20;

FileInstant InstantOf(const timespec& time) {
  return FileInstant{time.tv_sec, static_cast<std::uint32_t>(time.tv_nsec)};
}

class DescriptorStream final : public BufferedReadStream {
 public:
  DescriptorStream(int fd, std::int64_t length) : fd_(fd), length_(length) {}

  // Taken from the status of the open, so that it costs no system call of its own.
  std::int64_t Length() override { return length_; }

 protected:
  std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t size) override {
    const ssize_t count = posix::Retried(
        [&] { return posix::Calls().preadAt(fd_, buffer, size, static_cast<off_t>(offset)); });
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

 private:
  int fd_;
  std::int64_t length_;
};

// One step of the copy: the bytes moved, 0 at the end of in, -1 on an error.
ssize_t CopyStep(int in, off_t& inOffset, int out, off_t& outOffset, std::size_t length) {
  return posix::Calls().copyFileRange(in, &inOffset, out, &outOffset, length, 0);
}

ssize_t ReadStep(int in, off_t inOffset, char* buffer, std::size_t length) {
  return posix::Calls().preadAt(in, buffer, length, inOffset);
}

bool WriteAllAt(int out, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t written = posix::Retried([&] { return ::pwrite(out, data, size, offset); });
    if (written < 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

// Copies in's bytes from begin to end to the same place in out, each step at most kCopyChunk
// bytes and a stop looked at before each. copy_file_range stays in the kernel; the plain loop
// finishes whatever it left. False when a step fails, a stop is requested, or in ends before
// end.
bool CopyRange(int in, int out, off_t begin, off_t end, std::vector<char>& buffer) {
  off_t inOffset = begin;
  off_t outOffset = begin;
  bool inKernel = buffer.empty();
  while (inKernel && inOffset < end) {
    if (StopRequested()) return false;
    const ssize_t copied = posix::Retried([&] {
      return CopyStep(in, inOffset, out, outOffset,
                      std::min<std::size_t>(kCopyChunk, end - inOffset));
    });
    if (copied == 0) return false;
    if (copied < 0) inKernel = false;
  }
  if (!inKernel && buffer.empty()) buffer.resize(1 << 20);
  while (inOffset < end) {
    if (StopRequested()) return false;
    const ssize_t got = posix::Retried([&] {
      return ReadStep(in, inOffset, buffer.data(),
                      std::min<std::size_t>(buffer.size(), end - inOffset));
    });
    if (got <= 0) return false;
    if (!WriteAllAt(out, buffer.data(), static_cast<std::size_t>(got), inOffset)) return false;
    inOffset += got;
  }
  return true;
}

// Copies in's data to out and leaves its holes as holes, so that a sparse file's copy (a movie
// written by a camera that reserves its space) takes no more room than the file. Where the file
// system cannot tell the holes, the whole file is data.
bool CopyData(int in, int out, off_t size) {
  std::vector<char> buffer;
  // A photo's holes, if it has any, could cost its backup less than this: not worth two calls.
  constexpr off_t kHolesWorthKeeping = 1 << 20;
  if (size < kHolesWorthKeeping) return CopyRange(in, out, 0, size, buffer);
  off_t at = 0;
  off_t written = 0;  // where the last range copied ends
  while (at < size) {
    const SystemResult<off_t> found =
        posix::Once("lseek", [&] { return ::lseek(in, at, SEEK_DATA); });
    if (found.error.Is(ENXIO)) break;  // a hole to the end
    off_t data = found.value;
    off_t hole = data < 0 ? size : ::lseek(in, data, SEEK_HOLE);
    if (data < 0) data = at;
    if (hole < 0 || hole > size) hole = size;
    if (hole <= data) return false;  // the file changed under the copy
    if (!CopyRange(in, out, data, hole, buffer)) return false;
    at = hole;
    written = hole;
  }
  // A hole at the end is made by the length alone; the copy is a new, empty file.
  return written == size || ::ftruncate(out, size) == 0;
}

// Copies the whole of in, of the given size, to out. A clone shares the blocks on file systems
// that can; else the data is copied and the holes kept. Whole means exactly size bytes, with in
// still of that size at the end: a file that ends early (a share that reports the end too soon)
// or that another program changed meanwhile makes no copy.
bool CopyContents(int in, int out, off_t size) {
  if (StopRequested()) return false;
  if (posix::Calls().clone(out, in) == 0) {
    struct statx copied {};
    if (::statx(out, "", AT_EMPTY_PATH, STATX_SIZE, &copied) != 0 ||
        static_cast<off_t>(copied.stx_size) != size) {
      return false;
    }
  } else if (!CopyData(in, out, size)) {
    return false;
  }
  // Only the size is asked: on a network share the rest of the status, out of date after the
  // reads, would cost a round trip.
  struct statx now {};
  return ::statx(in, "", AT_EMPTY_PATH, STATX_SIZE, &now) == 0 &&
         (now.stx_mask & STATX_SIZE) != 0 && static_cast<off_t>(now.stx_size) == size;
}

class PosixPhotoFile final : public PhotoFile {
 public:
  PosixPhotoFile(int fd, const struct stat& status, bool writable,
                 std::shared_ptr<const PhotoFolder> folder, int folderHandle)
      : fd_(fd),
        status_(status),
        writable_(writable),
        stream_(fd, status.st_size),
        folder_(std::move(folder)),
        folderHandle_(folderHandle) {}
  ~PosixPhotoFile() override { ::close(fd_); }
  PosixPhotoFile(const PosixPhotoFile&) = delete;
  PosixPhotoFile& operator=(const PosixPhotoFile&) = delete;

  bool Writable() const override { return writable_; }
  bool Identity(FileId& id) const override {
    id = posix::FileIdOf(status_);
    return true;
  }
  bool Refresh() override { return posix::Calls().fstat(fd_, &status_) == 0; }
  ReadStream& Stream() override { return stream_; }

  // The status taken at the open, or after the latest SetLastWrite: nothing of this program
  // changes the time in between, so it needs no system call of its own.
  bool LastWrite(FileInstant& time) override {
    time = InstantOf(status_.st_mtim);
    return true;
  }

  bool SetLastWrite(const FileInstant& time) override {
    if (!writable_) return false;
    // The access time as the open found it, given again rather than left out: exfat-fuse,
    // fusefat and smbnetfs ignore a call that leaves a time out, and would keep neither.
    const timespec times[2] = {
        status_.st_atim, {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
    if (posix::SetFileTimes(fd_, nullptr, times, 0)) return false;
    // Read back what the file system stored; a file deleted or replaced meanwhile is no longer
    // the photo at its path.
    struct stat stored {};
    if (posix::Calls().fstat(fd_, &stored) != 0) return false;
    status_ = stored;
    return stored.st_nlink > 0;
  }

 protected:
  CopyResult Copy(const std::string& target, Earlier earlier) override {
    if (!writable_) return {};
    const int in = fd_;
    const struct stat& source = status_;
    const auto fill = [in, &source](int out) { return CopyContents(in, out, source.st_size); };
    // The backup keeps the photo's old times.
    posix::NewFileTimes times{source.st_atim, source.st_mtim, {}};
    const mode_t mode = source.st_mode & 07777 & ~(S_ISUID | S_ISGID);
    const bool lookFirst = earlier == Earlier::kMayExist;
    bool whole;
    if (const std::optional<std::string> name = NameInFolder(target)) {
      // A target in the photo's open folder is reached through it, without walking its path.
      whole = posix::WriteBeside(posix::NameIn{folderHandle_, *name, lookFirst}, mode, false, fill,
                                 &times);
    } else {
      const posix::AtPath place(target, kTemporarySuffixLength);
      whole =
          place.Ok() && posix::WriteBeside(posix::NameIn{place.Folder(), place.Name(), lookFirst},
                                           mode, false, fill, &times);
    }
    return CopyResult{whole, whole ? times.stored : std::nullopt};
  }

 private:
  int fd_;
  struct stat status_;
  bool writable_;
  DescriptorStream stream_;
  // The name of target in the photo's open folder, when it lies there.
  std::optional<std::string> NameInFolder(const std::string& target) const {
    if (!folder_ || folderHandle_ < 0) return std::nullopt;
    const std::string& folder = folder_->Path();
    if (target.size() <= folder.size() || target.compare(0, folder.size(), folder) != 0 ||
        target.find('/', folder.size()) != std::string::npos) {
      return std::nullopt;
    }
    return target.substr(folder.size());
  }

  std::shared_ptr<const PhotoFolder> folder_;  // kept open while the photo is
  int folderHandle_;
};

SystemResult<int> OpenAt(int folder, const char* name, int access) {
  return posix::Made("openat",
                     [&] { return posix::Calls().openAt(folder, name, access | kOpenFlags, 0); });
}

// follow: whether a link in the name's place is followed: a dropped file's is (the user chose
// it), one met in a walked folder's is not.
std::unique_ptr<PhotoFile> OpenIn(int folder, const char* name,
                                  std::shared_ptr<const PhotoFolder> photoFolder, int folderHandle,
                                  bool follow) {
  bool writable = true;
  const int links = follow ? 0 : O_NOFOLLOW;
  SystemResult<int> opened = OpenAt(folder, name, O_RDWR | links);
  if (const SystemError& error = opened.error) {
    if (error.Is(ENOENT) || error.Is(ENOTDIR) || error.Is(ENAMETOOLONG) || error.Is(ELOOP)) {
      return nullptr;
    }
    writable = false;
    opened = OpenAt(folder, name, O_RDONLY | links);
    if (opened.Failed()) return nullptr;
  }
  const int fd = opened.value;
  struct stat status {};
  if (posix::Calls().fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Root may open any file for writing; a file that nobody may write still counts as read-only.
  if ((status.st_mode & posix::kAnyWrite) == 0) writable = false;
  try {
    return std::make_unique<PosixPhotoFile>(fd, status, writable, std::move(photoFolder),
                                            folderHandle);
  } catch (...) {
    ::close(fd);
    throw;
  }
}

}  // namespace

PhotoFolder::PhotoFolder(std::string path) : path_(std::move(path)), handle_(-1) {
  const posix::AtPath place(path_);
  if (!place.Ok()) return;
  // O_PATH: the folder is only passed through, never read, so search permission is enough.
  handle_ = posix::Retried([&] {
    return posix::Calls().openAt(place.Folder(), place.Name(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
  });
}

std::shared_ptr<const PhotoFolder> PhotoFolder::OpenSub(const PhotoFolder& parent,
                                                        const std::string& name, const FileId& seen,
                                                        Sub& outcome) {
  outcome = Sub::kFailed;
  if (parent.handle_ < 0 || name.find('\0') != std::string::npos ||
      name.find('/') != std::string::npos) {
    return nullptr;
  }
  // O_PATH with O_NOFOLLOW would open a link itself; O_DIRECTORY refuses that too.
  const SystemResult<int> opened = posix::Made("openat", [&] {
    return posix::Calls().openAt(static_cast<int>(parent.handle_), name.c_str(),
                                 O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
  });
  if (const SystemError& error = opened.error) {
    if (error.Is(ELOOP) || error.Is(ENOTDIR)) outcome = Sub::kReplaced;
    return nullptr;
  }
  const int fd = opened.value;
  struct stat st {};
  if (posix::Calls().fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  // A listing that could not tell the folder's identity leaves only the link refused.
  if (!S_ISDIR(st.st_mode) || (seen != FileId{} && posix::FileIdOf(st) != seen)) {
    ::close(fd);
    outcome = Sub::kReplaced;
    return nullptr;
  }
  try {
    std::shared_ptr<const PhotoFolder> sub(new PhotoFolder(parent.path_ + name + '/', fd));
    outcome = Sub::kOpened;
    return sub;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

bool PhotoFolder::Identity(FileId& id) const {
  struct stat st {};
  if (handle_ < 0 || posix::Calls().fstat(static_cast<int>(handle_), &st) != 0) return false;
  id = posix::FileIdOf(st);
  return true;
}

PhotoFolder::~PhotoFolder() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool PhotoFolder::RemoveLeftover(const std::string& name) const {
  const bool held = handle_ >= 0 && name.find('\0') == std::string::npos;
  // AtPath refers to the text it is given: it must outlive it.
  const std::string path = held ? name : path_ + name;
  const posix::AtPath place(path);
  if (!place.Ok()) return false;
  const int folder = held ? static_cast<int>(handle_) : place.Folder();
  struct stat found {};
  if (posix::Calls().fstatAt(folder, place.Name(), &found, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(found.st_mode)) {
    return false;
  }
  return ::unlinkat(folder, place.Name(), 0) == 0;
}

bool PhotoFile::OpenedBeforeTheirTurn() {
  return true;
}

std::unique_ptr<PhotoFile> PhotoFile::Open(const std::string& path) {
  const posix::AtPath place(path);
  if (!place.Ok()) return nullptr;
  return OpenIn(place.Folder(), place.Name(), nullptr, -1, true);
}

std::unique_ptr<PhotoFile> PhotoFile::Open(std::shared_ptr<const PhotoFolder> folder,
                                           const std::string& name) {
  // A folder not held open has had no listing either: nothing in it is treated.
  if (folder->handle_ < 0 || name.find('\0') != std::string::npos ||
      name.find('/') != std::string::npos) {
    return nullptr;
  }
  const int handle = static_cast<int>(folder->handle_);
  return OpenIn(handle, name.c_str(), std::move(folder), handle, false);
}

}  // namespace shotdater
