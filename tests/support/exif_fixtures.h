#pragma once
// Exif as cameras, phones and editors write it, made in memory: a TIFF structure in either byte
// order with IFD0's DateTime and the Exif IFD's DateTimeOriginal, each there or not, and JPEG
// files of any segments around the Exif segment.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "support/order_writer.h"

namespace shotdater::test {

struct TiffLayout {
  bool bigEndian = false;
  std::uint32_t ifd0At = 8;  // where IFD0 lies; the bytes between header and IFD0 are zeros
  std::optional<std::string> dateTime = "2008:10:30 17:03:40";  // IFD0's DateTime, if any
  std::optional<std::string> original =
      std::nullopt;  // the Exif IFD's DateTimeOriginal; none: no Exif IFD
};

// Where the fields of ExifTiff's structure lie, from its header.
inline constexpr std::size_t kTiffIfd0OffsetAt = 4;

// Header; IFD0 with Make, DateTime and the Exif IFD's offset, as there are (tags ascending, as
// cameras write them), no next IFD; the texts; the Exif IFD with ISO and DateTimeOriginal.
// Offsets count from the header.
inline Bytes ExifTiff(const TiffLayout& layout = {}) {
  const std::string make("Camera\0", 7);
  const std::uint32_t entries = 1 + (layout.dateTime ? 1 : 0) + (layout.original ? 1 : 0);
  const std::uint32_t makeAt = layout.ifd0At + 2 + 12 * entries + 4;
  const std::uint32_t dateAt = makeAt + static_cast<std::uint32_t>(make.size());
  const auto textSize = [](const std::optional<std::string>& text) {
    return text ? static_cast<std::uint32_t>(text->size() + 1) : 0u;
  };
  const std::uint32_t exifAt = dateAt + textSize(layout.dateTime);
  const std::uint32_t originalAt = exifAt + 2 + 2 * 12 + 4;

  OrderWriter w(layout.bigEndian);
  w.Text(layout.bigEndian ? "MM" : "II").U16(42).U32(layout.ifd0At);
  while (w.Bytes().size() < layout.ifd0At) w.U8(0);
  w.U16(static_cast<std::uint16_t>(entries)).Entry(0x010F, 2, 7, makeAt);
  if (layout.dateTime) w.Entry(0x0132, 2, textSize(layout.dateTime), dateAt);
  if (layout.original) w.Entry(0x8769, 4, 1, exifAt);
  w.U32(0).Text(make);
  if (layout.dateTime) w.Text(*layout.dateTime).U8(0);
  if (layout.original) {
    w.U16(2).Entry(0x8827, 3, 1, layout.bigEndian ? 100u << 16 : 100u);
    w.Entry(0x9003, 2, textSize(layout.original), originalAt).U32(0);
    w.Text(*layout.original).U8(0);
  }
  return w.Bytes();
}

// One JPEG segment: its marker, then its big-endian length, which counts itself.
inline Bytes Segment(std::uint8_t marker, const Bytes& payload) {
  return OrderWriter(true)
      .U8(0xFF)
      .U8(marker)
      .U16(static_cast<std::uint16_t>(payload.size() + 2))
      .Append(payload)
      .Bytes();
}

inline Bytes ExifSegment(const Bytes& tiff) {
  return Segment(0xE1,
                 OrderWriter(true).Text(std::string_view("Exif\0\0", 6)).Append(tiff).Bytes());
}

// JFIF 1.01, 72 dpi, no thumbnail: what editors write first.
inline Bytes JfifSegment() {
  return Segment(0xE0, OrderWriter(true)
                           .Text(std::string_view("JFIF\0", 5))
                           .U8(1)
                           .U8(1)
                           .U8(1)
                           .U16(72)
                           .U16(72)
                           .U8(0)
                           .U8(0)
                           .Bytes());
}

inline Bytes XmpSegment() {
  return Segment(0xE1, OrderWriter(true)
                           .Text(std::string_view("http://ns.adobe.com/xap/1.0/\0", 29))
                           .Text("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>")
                           .Bytes());
}

// One chunk of a colour profile, of the given size in all.
inline Bytes IccSegment(std::size_t size = 3000) {
  OrderWriter w(true);
  w.Text(std::string_view("ICC_PROFILE\0", 12)).U8(1).U8(1);
  while (w.Bytes().size() + 4 < size) w.U8(0x5A);
  return Segment(0xE2, w.Bytes());
}

// A JPEG of the segments: the start-of-image marker, the segments, a start-of-scan segment, a
// few bytes of scan and the end-of-image marker.
inline Bytes JpegOf(std::initializer_list<Bytes> segments) {
  OrderWriter w(true);
  w.U8(0xFF).U8(0xD8);
  for (const Bytes& segment : segments) w.Append(segment);
  w.Append(Segment(0xDA, Bytes{1, 1, 0, 0, 0x3F, 0}));
  for (int i = 0; i < 8; ++i) w.U8(0x11);
  return w.U8(0xFF).U8(0xD9).Bytes();
}

}  // namespace shotdater::test
