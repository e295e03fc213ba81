#pragma once
// Builds binary fixtures in memory, little-endian.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace shotdater::test {

class LeWriter {
 public:
  LeWriter& U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  LeWriter& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  LeWriter& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  // Raw bytes of a text, without a terminating zero.
  LeWriter& Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // Zero bytes up to the given size.
  LeWriter& PadTo(std::size_t size) {
    if (bytes_.size() < size) bytes_.resize(size, 0);
    return *this;
  }
  // One 12-byte IFD entry: tag, type, count, value offset.
  LeWriter& Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    return U16(tag).U16(type).U32(count).U32(value);
  }
  std::size_t Size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace shotdater::test
