// The photo file on POSIX systems: one descriptor for the whole treatment of a photo. A batch
// treats tens of thousands of photos, so one without a backup costs six system calls: open,
// fstat (kind and old time), one pread of the first 4 KiB (the Exif header and IFD0 of every
// camera file), futimens, fstat (the time as stored) and close.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/buffered_read_stream.h"
#include "platform/files.h"
#include "platform/posix/at_path_posix.h"
#include "platform/posix/write_beside_posix.h"
#include "platform/stop.h"

namespace shotdater {

namespace {

// Without blocking on a FIFO, and without becoming the controlling terminal of a device: what
// is not a regular file is only opened to be told apart and closed again.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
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
    ssize_t count;
    do {
      count = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
    } while (count < 0 && errno == EINTR);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

 private:
  int fd_;
  std::int64_t length_;
};

// Copies the whole of in to out. A clone shares the blocks on file systems that can;
// copy_file_range stays in the kernel; the plain loop finishes whatever those two left. Each
// step moves at most kCopyChunk bytes and gives up when a stop is requested.
bool CopyContents(int in, int out) {
  if (StopRequested()) return false;
  if (::ioctl(out, FICLONE, in) == 0) return true;
  off_t inOffset = 0;
  for (;;) {
    if (StopRequested()) return false;
    const ssize_t copied = ::copy_file_range(in, &inOffset, out, nullptr, kCopyChunk, 0);
    if (copied == 0) return true;
    if (copied < 0 && errno != EINTR) break;
  }
  std::vector<char> buffer(1 << 20);
  for (;;) {
    if (StopRequested()) return false;
    const ssize_t got = ::pread(in, buffer.data(), buffer.size(), inOffset);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!posix::WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) return false;
    inOffset += got;
  }
}

class PosixPhotoFile final : public PhotoFile {
 public:
  PosixPhotoFile(int fd, const struct stat& status, bool writable)
      : fd_(fd), status_(status), writable_(writable), stream_(fd, status.st_size) {}
  ~PosixPhotoFile() override { ::close(fd_); }
  PosixPhotoFile(const PosixPhotoFile&) = delete;
  PosixPhotoFile& operator=(const PosixPhotoFile&) = delete;

  bool Writable() const override { return writable_; }
  ReadStream& Stream() override { return stream_; }

  // The status taken at the open, or after the latest SetLastWrite: nothing of this program
  // changes the time in between, so it needs no system call of its own.
  bool LastWrite(FileInstant& time) override {
    time = InstantOf(status_.st_mtim);
    return true;
  }

  bool CopyTo(const std::string& target) override {
    if (!writable_) return false;
    const int in = fd_;
    const struct stat& source = status_;
    return posix::WriteBeside(target, source.st_mode & 07777 & ~(S_ISUID | S_ISGID), false,
                              [in, &source](int out) {
                                // The backup keeps the photo's old times.
                                const timespec times[2] = {source.st_atim, source.st_mtim};
                                return CopyContents(in, out) && ::futimens(out, times) == 0;
                              });
  }

  bool SetLastWrite(const FileInstant& time) override {
    if (!writable_) return false;
    const timespec times[2] = {
        {0, UTIME_OMIT}, {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
    if (::futimens(fd_, times) != 0) return false;
    // Read back what the file system stored; a file deleted or replaced meanwhile is no longer
    // the photo at its path.
    struct stat stored {};
    if (::fstat(fd_, &stored) != 0) return false;
    status_ = stored;
    return stored.st_nlink > 0;
  }

 private:
  int fd_;
  struct stat status_;
  bool writable_;
  DescriptorStream stream_;
};

int OpenAt(const posix::AtPath& place, int access) {
  int fd;
  do {
    fd = ::openat(place.Folder(), place.Name(), access | kOpenFlags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::unique_ptr<PhotoFile> PhotoFile::Open(const std::string& path) {
  const posix::AtPath place(path);
  if (!place.Ok()) return nullptr;
  bool writable = true;
  int fd = OpenAt(place, O_RDWR);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) return nullptr;
    writable = false;
    fd = OpenAt(place, O_RDONLY);
    if (fd < 0) return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Root may open any file for writing; a file that nobody may write still counts as read-only.
  if ((status.st_mode & kAnyWrite) == 0) writable = false;
  try {
    return std::make_unique<PosixPhotoFile>(fd, status, writable);
  } catch (...) {
    ::close(fd);
    throw;
  }
}

}  // namespace shotdater
