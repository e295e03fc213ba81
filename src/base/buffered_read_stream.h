#pragma once
// The buffering shared by the file streams of both systems. A camera's Exif header and IFD0 lie
// in its file's first 4 KiB, so the first read takes 4 KiB and one read serves a whole date
// lookup. A file whose metadata lies further in (an editor's JPEG with a large colour profile
// first, a HEIF file's Exif item) is read on in 128 KiB blocks: from any JPEG segment that
// begins in the first 64 KiB, one such block holds the whole Exif segment, at most 64 KiB.
// Seeks cost no system call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/read_stream.h"

namespace shotdater {

class BufferedReadStream : public ReadStream {
 public:
  static constexpr std::size_t kFirstBlock = 4 << 10;
  static constexpr std::size_t kLaterBlock = 128 << 10;

  bool ReadRecord(void* buffer, std::size_t size) final;
  bool Seek(std::int64_t position) final;
  int GetC() final;
  std::size_t ReadSome(void* buffer, std::size_t size) final;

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
  const std::uint8_t* block_ = nullptr;  // the block held: first_, or later_ once it is used
  std::array<std::uint8_t, kFirstBlock> first_;
  std::unique_ptr<std::uint8_t[]> later_;  // made at the first read past the first block
};

}  // namespace shotdater
