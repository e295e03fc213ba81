#pragma once
// Binary fixtures in either byte order, for the TIFF structures and the ISO base media boxes
// that the date readers read.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "support/temp_folder.h"  // Bytes

namespace shotdater::test {

// Fields in either byte order.
class OrderWriter {
 public:
  explicit OrderWriter(bool bigEndian) : big_(bigEndian) {}
  OrderWriter& U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  OrderWriter& U16(std::uint16_t v) {
    return big_ ? U8(v >> 8).U8(v & 0xFF) : U8(v & 0xFF).U8(v >> 8);
  }
  OrderWriter& U32(std::uint32_t v) {
    return big_ ? U16(v >> 16).U16(v & 0xFFFF) : U16(v & 0xFFFF).U16(v >> 16);
  }
  OrderWriter& U64(std::uint64_t v) {
    return big_ ? U32(v >> 32).U32(v & 0xFFFFFFFF) : U32(v & 0xFFFFFFFF).U32(v >> 32);
  }
  OrderWriter& Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  OrderWriter& Append(const test::Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // One 12-byte IFD entry: tag, type, count, value offset.
  OrderWriter& Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                     std::uint32_t value) {
    return U16(tag).U16(type).U32(count).U32(value);
  }
  const test::Bytes& Bytes() const { return bytes_; }

 private:
  bool big_;
  test::Bytes bytes_;
};

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace shotdater::test
