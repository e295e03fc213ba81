#pragma once
// A file opened for reading by the date readers.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace shotdater {

// A file opened for reading by the date readers. Records are whole or fail.
class ReadStream {
 public:
  virtual ~ReadStream() = default;
  // Reads exactly size bytes; false when fewer arrived.
  virtual bool ReadRecord(void* buffer, std::size_t size) = 0;
  // Moves to an absolute position; false for a negative one. A position past the end is fine:
  // reads there fail. Every stream keeps this one rule.
  virtual bool Seek(std::int64_t position) = 0;
  // The next byte as 0 to 255, or -1 at the end of the file or on a read error.
  virtual int GetC() = 0;
  // Reads up to size bytes: at least one unless at the end or on a read error, and no more than
  // the stream holds at hand where it keeps a block, so that it reads nothing GetC would not.
  // The count read.
  virtual std::size_t ReadSome(void* buffer, std::size_t size) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t count = 0;
    for (int c = 0; count < size && (c = GetC()) >= 0; ++count)
      out[count] = static_cast<std::uint8_t>(c);
    return count;
  }
  // The file's length in bytes, -1 when the system cannot tell it. For readers that must check
  // the sizes written in a file against the file itself.
  virtual std::int64_t Length() = 0;
};

// A stream over bytes in memory (kept by the caller), for tests and fuzzing.
std::unique_ptr<ReadStream> MemoryReadStream(const void* data, std::size_t size);

}  // namespace shotdater
