#pragma once
// What the JPEG and the CR2 reader share: the failure result, the byte-order test, and everything
// from IFD0's entry count on (count, entry scan, seek, date text), which both do alike.

#include <cstdint>

#include "exifdate/exifdate.h"

namespace shotdater::exifdate_detail {

using enum Message;

// Every field of more than one byte is read little-endian, whatever the byte-order mark says.
inline std::uint16_t Le16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline std::uint32_t Le32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The 8-byte TIFF header passes when it begins with "II" or "MM", or when its magic number,
// read little-endian, is 42. The mark chooses nothing.
bool ByteOrderAccepted(const std::uint8_t* tiffHeader);

// Appends the line and returns the code, for the failure paths.
int Fail(LineSink& log, Message line, int code);

// Reads IFD0 from its entry count on, the stream standing at the count: scans for the first
// DateTime entry, seeks to its value offset plus valueBase (formed in 32 bits, then taken as a
// signed position) and reads the date text. Returns 0, or -7 to -10 after appending the line.
int ReadIfd0Date(ReadStream& stream, std::uint32_t valueBase, Message notFoundLine,
                 DateText& dateText, LineSink& log);

}  // namespace shotdater::exifdate_detail
