// A read stream over bytes in memory. It keeps the file stream's rules exactly (whole records
// or failure, the position moving past whatever part of a record did arrive), so that tests and
// fuzzing exercise the readers as a file would.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/read_stream.h"

namespace shotdater {

namespace {

class MemoryStream final : public ReadStream {
 public:
  MemoryStream(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

  bool ReadRecord(void* buffer, std::size_t size) override {
    const std::size_t available = position_ < size_ ? size_ - position_ : 0;
    const std::size_t count = std::min(size, available);
    if (count > 0) std::memcpy(buffer, data_ + position_, count);
    position_ += count;
    return count == size;
  }

  bool Seek(std::int64_t position) override {
    if (position < 0) return false;
    // Any position at or past the end reads as the end.
    position_ =
        static_cast<std::uint64_t>(position) < size_ ? static_cast<std::size_t>(position) : size_;
    return true;
  }

  int GetC() override {
    if (position_ >= size_) return -1;
    return data_[position_++];
  }

  std::int64_t Length() override { return static_cast<std::int64_t>(size_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<ReadStream> MemoryReadStream(const void* data, std::size_t size) {
  return std::make_unique<MemoryStream>(data, size);
}

}  // namespace shotdater
