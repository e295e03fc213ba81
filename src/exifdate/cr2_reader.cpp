// The CR2 reader reads fixed offsets: TIFF header at 0, the CR2 marker and version at 8, IFD0
// at 16, value offsets counted from the start of the file.

#include <array>
#include <cstdint>
#include <cstring>

#include "exifdate/exifdate.h"
#include "exifdate/ifd_scan.h"

namespace shotdater {

using namespace exifdate_detail;

int ReadCr2Date(ReadStream* file, DateText& dateText, LineSink& log) {
  dateText.clear();
  if (file == nullptr) return Fail(log, kCannotOpen, -1);
  ReadStream& stream = *file;

  std::array<std::uint8_t, 8> tiffHeader;
  if (!stream.ReadRecord(tiffHeader.data(), tiffHeader.size())) return Fail(log, kCannotRead, -5);
  if (!ByteOrderAccepted(tiffHeader.data())) return Fail(log, kBadExif, -6);

  std::array<std::uint8_t, 8> cr2Header;
  if (!stream.ReadRecord(cr2Header.data(), cr2Header.size())) return Fail(log, kCannotRead, -2);
  // "CR", then major version 2 and minor version 0.
  if (std::memcmp(cr2Header.data(), "CR", 2) != 0 || cr2Header[2] != 2 || cr2Header[3] != 0)
    return Fail(log, kNotRaw, -3);

  return ReadIfd0Date(stream, ByteOrder::kLittle, 0, kNoDateCr2, dateText, log);
}

}  // namespace shotdater
