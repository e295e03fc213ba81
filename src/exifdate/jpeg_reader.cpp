// The JPEG reader takes the file to begin with the Exif APP1 segment and reads fixed offsets:
// identifier at 6, TIFF header at 12, IFD0 right after it at 20. It walks no segments, so a
// JPEG whose first segment is anything else (JFIF above all) has no date for it.

#include <array>
#include <cstdint>
#include <cstring>

#include "exifdate/exifdate.h"
#include "exifdate/ifd_scan.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr std::uint8_t kExifIdentifier[6] = {'E', 'x', 'i', 'f', 0, 0};
// Value offsets count from the TIFF header, which begins at offset 12.
constexpr std::uint32_t kTiffHeaderOffset = 12;

}  // namespace

int ReadJpegDate(ReadStream* file, DateText& dateText, LineSink& log) {
  dateText.clear();
  if (file == nullptr) return Fail(log, kCannotOpen, -1);
  ReadStream& stream = *file;

  std::array<std::uint8_t, 12> start;
  if (!stream.ReadRecord(start.data(), start.size())) return Fail(log, kCannotRead, -2);
  // The identifier is judged before the markers: a file that is no Exif JPEG at all is told
  // "no Exif information" rather than "not a JPEG".
  if (std::memcmp(start.data() + 6, kExifIdentifier, sizeof kExifIdentifier) != 0)
    return Fail(log, kNoExif, -4);
  if (start[0] != 0xFF || start[1] != 0xD8 || start[2] != 0xFF || start[3] != 0xE1)
    return Fail(log, kNotJpeg, -3);

  std::array<std::uint8_t, 8> tiffHeader;
  if (!stream.ReadRecord(tiffHeader.data(), tiffHeader.size())) return Fail(log, kCannotRead, -5);
  if (!ByteOrderAccepted(tiffHeader.data())) return Fail(log, kBadExif, -6);

  return ReadIfd0Date(stream, ByteOrder::kLittle, kTiffHeaderOffset, kNoDateJpeg, dateText, log);
}

}  // namespace shotdater
