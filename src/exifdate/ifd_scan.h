#pragma once
// What the date readers share: the failure result, the byte-order test, and everything from
// IFD0's entry count on (count, entry scan, seek, date text), which all of them do alike.

#include <cstdint>

#include "exifdate/exifdate.h"

namespace shotdater::exifdate_detail {

using enum Message;

// How the fields of more than one byte are read. The JPEG and the CR2 reader read every field
// little-endian, whatever the byte-order mark says; the CR3 reader follows the mark.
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

// The 8-byte TIFF header passes when it begins with "II" or "MM", or when its magic number,
// read little-endian, is 42. The mark chooses nothing.
bool ByteOrderAccepted(const std::uint8_t* tiffHeader);

// Appends the line and returns the code, for the failure paths.
int Fail(LineSink& log, Message line, int code);

// Reads IFD0 from its entry count on, the stream standing at the count: scans for the first
// DateTime entry, seeks to its value offset plus valueBase (formed in 32 bits, then taken as a
// signed position) and reads the date text. Returns 0, or -7 to -10 after appending the line.
int ReadIfd0Date(ReadStream& stream, ByteOrder order, std::uint32_t valueBase, Message notFoundLine,
                 DateText& dateText, LineSink& log);

}  // namespace shotdater::exifdate_detail
