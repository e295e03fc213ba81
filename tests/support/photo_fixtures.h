#pragma once
// The smallest JPEG and CR2 files that carry an IFD0 DateTime entry, made in memory.

#include <string_view>

#include "support/le_writer.h"
#include "support/temp_folder.h"  // Bytes

namespace shotdater::test {

inline constexpr std::uint16_t kDateTimeTag = 0x0132;
inline constexpr std::uint16_t kAsciiType = 2;

// SOI, Exif APP1, TIFF header at offset 12, IFD0 at offset 20 with one DateTime entry whose
// text (with its zero byte) follows the IFD. Offsets in the IFD count from the TIFF header.
inline Bytes MakeJpeg(std::string_view date = "2008:10:30 17:03:40") {
  // The APP1 length (big-endian, as JPEG has it) counts from itself to the segment's end.
  const std::size_t app1Length = 2 + 6 + 8 + 2 + 12 + 4 + date.size() + 1;
  LeWriter w;
  w.U8(0xFF).U8(0xD8).U8(0xFF).U8(0xE1);
  w.U8(static_cast<std::uint8_t>(app1Length >> 8)).U8(static_cast<std::uint8_t>(app1Length));
  w.Text(std::string_view("Exif\0\0", 6));
  w.Text("II").U16(42).U32(8);
  w.U16(1).Entry(kDateTimeTag, kAsciiType, static_cast<std::uint32_t>(date.size() + 1), 26);
  w.U32(0);  // no next IFD
  w.Text(date).U8(0);
  // A start-of-scan segment and a few bytes of scan, so that other tools take it for a photo.
  w.U8(0xFF).U8(0xDA).U8(0).U8(8).U8(1).U8(1).U8(0).U8(0).U8(0x3F).U8(0).PadTo(w.Size() + 8);
  w.U8(0xFF).U8(0xD9);
  return w.Bytes();
}

// TIFF header at offset 0, the CR2 header ("CR", version 2.0) at offset 8, IFD0 at offset 16
// with one DateTime entry whose text follows. Offsets count from the start of the file.
inline Bytes MakeCr2(std::string_view date = "2008:10:30 17:03:40") {
  LeWriter w;
  w.Text("II").U16(42).U32(16).Text("CR").U8(2).U8(0).U32(0);
  w.U16(1).Entry(kDateTimeTag, kAsciiType, static_cast<std::uint32_t>(date.size() + 1), 34);
  w.U32(0);
  w.Text(date).U8(0);
  return w.Bytes();
}

}  // namespace shotdater::test
