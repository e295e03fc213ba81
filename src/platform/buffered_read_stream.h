#pragma once
// The buffering shared by the file streams of both systems: a photo's Exif header and IFD0 lie
// in its first 4 KiB, so one read serves a whole date lookup and seeks cost no system call.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/files.h"

namespace shotdater {

class BufferedReadStream : public ReadStream {
 public:
  bool ReadRecord(void* buffer, std::size_t size) final;
  bool Seek(std::int32_t position) final;
  int GetC() final;

 protected:
  // Reads up to size bytes at an absolute offset; the count read, 0 at the end or on an error.
  virtual std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t size) = 0;

 private:
  // The bytes held in the buffer from the current position on.
  std::size_t Buffered() const;
  // Loads the block that starts at the current position; false at the end or on a read error.
  bool Fill();

  std::int64_t position_ = 0;
  std::int64_t bufferStart_ = 0;
  std::size_t bufferSize_ = 0;
  std::array<std::uint8_t, 4096> buffer_;
};

}  // namespace shotdater
