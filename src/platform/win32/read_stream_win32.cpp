// The date readers' file stream on Windows. As on the other systems, a read costs one open, one
// read of the first 4 KiB (which holds the Exif header and IFD0 of every camera file) and one
// close; seeks inside that block cost no system call.

#include <windows.h>

#include <cstdint>
#include <memory>

#include "platform/buffered_read_stream.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

class Win32ReadStream final : public BufferedReadStream {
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

  std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t size) override {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD count = 0;
    if (!ReadFile(file_, buffer, static_cast<DWORD>(size), &count, &at)) return 0;
    return count;
  }

  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace

std::unique_ptr<ReadStream> OpenReadStream(const std::string& path) {
  // Made before the open, so that no failure can leave the handle without its owner.
  auto stream = std::make_unique<Win32ReadStream>();
  if (!stream->Open(path)) return nullptr;
  return stream;
}

}  // namespace shotdater
