// The date readers' file stream on POSIX systems. A batch opens tens of thousands of photos, so
// a read costs one open, one fstat, one pread of the first 4 KiB (which holds the Exif header and
// IFD0 of every camera file) and one close; seeks inside that block cost no system call.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/files.h"

namespace shotdater {

namespace {

class PosixReadStream final : public ReadStream {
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

  bool ReadRecord(void* buffer, std::size_t size) override {
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
      if (Buffered() == 0 && !Fill()) return false;
      const std::size_t count = std::min(size, Buffered());
      std::memcpy(out, buffer_.data() + (position_ - bufferStart_), count);
      position_ += static_cast<std::int64_t>(count);
      out += count;
      size -= count;
    }
    return true;
  }

  bool Seek(std::int32_t position) override {
    if (position < 0) return false;
    position_ = position;
    return true;
  }

  int GetC() override {
    if (Buffered() == 0 && !Fill()) return -1;
    return buffer_[static_cast<std::size_t>(position_++ - bufferStart_)];
  }

 private:
  // The bytes held in the buffer from the current position on.
  std::size_t Buffered() const {
    if (position_ < bufferStart_) return 0;
    const std::int64_t end = bufferStart_ + static_cast<std::int64_t>(bufferSize_);
    return position_ < end ? static_cast<std::size_t>(end - position_) : 0;
  }

  // Loads the block that starts at the current position; false at the end of the file or on a
  // read error. One pread: a short one only happens at the end, and should it happen elsewhere
  // the next call simply reads on.
  bool Fill() {
    ssize_t count;
    do {
      count = pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(position_));
    } while (count < 0 && errno == EINTR);
    bufferStart_ = position_;
    bufferSize_ = count > 0 ? static_cast<std::size_t>(count) : 0;
    return bufferSize_ > 0;
  }

  int fd_ = -1;
  std::int64_t position_ = 0;
  std::int64_t bufferStart_ = 0;
  std::size_t bufferSize_ = 0;
  std::array<std::uint8_t, 4096> buffer_;
};

}  // namespace

std::unique_ptr<ReadStream> OpenReadStream(const std::string& path) {
  // Made before the open, so that no failure can leave the descriptor without its owner.
  auto stream = std::make_unique<PosixReadStream>();
  if (!stream->Open(path)) return nullptr;
  return stream;
}

}  // namespace shotdater
