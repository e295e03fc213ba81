// The date readers' file stream on Windows. As on the other systems, a read costs one open, one
// read of the first 4 KiB (which holds the Exif header and IFD0 of every camera file) and one
// close; seeks inside that block cost no system call.

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

class Win32ReadStream final : public ReadStream {
 public:
  Win32ReadStream() = default;
  ~Win32ReadStream() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  Win32ReadStream(const Win32ReadStream&) = delete;
  Win32ReadStream& operator=(const Win32ReadStream&) = delete;

  // Opens a file on a disk. A folder fails the open; a device or a pipe (a name such as "CON"
  // or "\\.\pipe\x") is refused, since it could block the batch or never end. Other programs
  // may read and write the file meanwhile, as with the C library's fopen.
  bool Open(const std::string& path) {
    const std::wstring wide = win32::WidePath(path);
    if (wide.empty()) return false;
    file_ = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file_ != INVALID_HANDLE_VALUE && GetFileType(file_) == FILE_TYPE_DISK;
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
  // read error.
  bool Fill() {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(position_) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(position_) >> 32);
    DWORD count = 0;
    if (!ReadFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &count, &at))
      count = 0;
    bufferStart_ = position_;
    bufferSize_ = count;
    return bufferSize_ > 0;
  }

  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::int64_t position_ = 0;
  std::int64_t bufferStart_ = 0;
  std::size_t bufferSize_ = 0;
  std::array<std::uint8_t, 4096> buffer_;
};

}  // namespace

std::unique_ptr<ReadStream> OpenReadStream(const std::string& path) {
  // Made before the open, so that no failure can leave the handle without its owner.
  auto stream = std::make_unique<Win32ReadStream>();
  if (!stream->Open(path)) return nullptr;
  return stream;
}

}  // namespace shotdater
