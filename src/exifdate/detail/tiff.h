#pragma once
// What the date readers share: the byte order, the TIFF header, and the TIFF step from IFD0 on
// (entry scan, the Exif IFD's original time, IFD0's DateTime, the date text), which every
// reader does alike.

#include <array>
#include <cstdint>

#include "base/read_stream.h"
#include "exifdate/exifdate.h"

namespace shotdater::exifdate_detail {

using enum Message;

// How the fields of more than one byte are read: as the TIFF header's mark says. Canon's CR2
// files are little-endian throughout.
enum class ByteOrder { kLittle, kBig };

inline std::uint16_t Le16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline std::uint32_t Le32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
inline std::uint16_t Be16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}
inline std::uint32_t Be32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}
inline std::uint16_t Get16(ByteOrder order, const std::uint8_t* bytes) {
  return order == ByteOrder::kLittle ? Le16(bytes) : Be16(bytes);
}
inline std::uint32_t Get32(ByteOrder order, const std::uint8_t* bytes) {
  return order == ByteOrder::kLittle ? Le32(bytes) : Be32(bytes);
}

// The 8-byte TIFF header: byte-order mark, magic number 42, offset of IFD0.
struct TiffHeader {
  std::array<std::uint8_t, 8> bytes{};

  // Passes when the header begins with "II" or "MM", or when its magic number, read
  // little-endian, is 42: files that cameras wrote with a damaged mark are still read.
  bool Accepted() const;
  // "II" with 42 little-endian, or "MM" with 42 big-endian, as in every file a camera writes.
  bool Strict() const;
  // "MM" is big-endian; "II", and a header accepted without either mark, little-endian.
  ByteOrder Order() const;
  std::uint32_t Ifd0() const { return Get32(Order(), bytes.data() + 4); }
};

// Reads the date of the TIFF structure that `tiff` holds, its header at position 0 and every
// offset counting from there, with IFD0 at `ifd0`: the DateTimeOriginal of the Exif IFD that
// IFD0 points to, else IFD0's DateTime, the first that is a date and time a file date can hold;
// when neither is, the text of the first there is, which the stamping step reports. Reads never
// leave `tiff`; a structure cut short is read as far as it goes. Fails with kBadExif when IFD0
// or a value lies outside the structure, kCannotRead when it ends before a date was found,
// kReadFailedLater when it ends inside the date's text, notFound when no date is there.
ReadResult ReadTiffDate(ReadStream& tiff, ByteOrder order, std::uint32_t ifd0, Message notFound);

// Where the value of IFD0's first entry with the tag lies (the entry's last four bytes as an
// offset) and its count; false when IFD0 has none, or the structure ends first.
bool FindIfd0Entry(ReadStream& tiff, ByteOrder order, std::uint32_t ifd0, std::uint16_t tag,
                   std::uint32_t& at, std::uint32_t& count);

}  // namespace shotdater::exifdate_detail
