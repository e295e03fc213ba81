// The date readers' file stream on POSIX systems. A batch opens tens of thousands of photos, so
// a read costs one open, one fstat, one pread of the first 4 KiB (which holds the Exif header and
// IFD0 of every camera file) and one close; seeks inside that block cost no system call.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/buffered_read_stream.h"

namespace shotdater {

namespace {

class PosixReadStream final : public BufferedReadStream {
 public:
  PosixReadStream() = default;
  ~PosixReadStream() override {
    if (fd_ >= 0) close(fd_);
  }
  PosixReadStream(const PosixReadStream&) = delete;
  PosixReadStream& operator=(const PosixReadStream&) = delete;

  // Opens a regular file. Anything else (a folder, a FIFO, a device) is refused: a folder cannot
  // be read as a photo, and a FIFO or a device could block the batch or never end.
  bool Open(const std::string& path) {
    // A name with a zero byte in it would be cut short and open some other file.
    if (path.find('\0') != std::string::npos) return false;
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting forever.
    do {
      fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;
    struct stat status;
    return fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  }

  std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t size) override {
    ssize_t count;
    do {
      count = pread(fd_, buffer, size, static_cast<off_t>(offset));
    } while (count < 0 && errno == EINTR);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

  int fd_ = -1;
};

}  // namespace

std::unique_ptr<ReadStream> OpenReadStream(const std::string& path) {
  // Made before the open, so that no failure can leave the descriptor without its owner.
  auto stream = std::make_unique<PosixReadStream>();
  if (!stream->Open(path)) return nullptr;
  return stream;
}

}  // namespace shotdater
