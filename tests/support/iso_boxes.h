#pragma once
// ISO base media boxes (CR3, HEIF) made in memory: big-endian sizes in each of their forms.

#include <array>
#include <cstdint>
#include <string_view>

#include "support/order_writer.h"

namespace shotdater::test {

// How a box writes its size: 32 bits, size 1 and 64 bits after the type, or size 0 for "to the
// end of the file".
enum class SizeForm { k32, k64, kToEnd };

// A box of the type around the content; extendedType for "uuid" boxes.
inline Bytes Box(std::string_view type, const Bytes& content, SizeForm form = SizeForm::k32,
                 const std::array<std::uint8_t, 16>* extendedType = nullptr) {
  const std::uint64_t header =
      (form == SizeForm::k64 ? 16 : 8) + (extendedType != nullptr ? extendedType->size() : 0);
  OrderWriter w(true);
  if (form == SizeForm::k64) {
    w.U32(1).Text(type).U64(header + content.size());
  } else {
    w.U32(form == SizeForm::kToEnd ? 0 : static_cast<std::uint32_t>(header + content.size()));
    w.Text(type);
  }
  if (extendedType != nullptr) {
    for (std::uint8_t b : *extendedType) w.U8(b);
  }
  return w.Append(content).Bytes();
}

// A full box: version and flags before the content.
inline Bytes FullBox(std::string_view type, std::uint8_t version, const Bytes& content,
                     std::uint32_t flags = 0) {
  return Box(type,
             OrderWriter(true).U32(std::uint32_t{version} << 24 | flags).Append(content).Bytes());
}

}  // namespace shotdater::test
