// WebP: a RIFF file of form "WEBP", its chunks a four-letter name, a 32-bit little-endian size
// and the data, padded to an even size. The extended form keeps Exif in the "EXIF" chunk and
// XMP in "XMP ", both after the image data.

#include <array>
#include <cstdint>
#include <cstring>

#include "exifdate/detail/tiff.h"
#include "exifdate/detail/tiff_part.h"
#include "exifdate/detail/xmp_scan.h"
#include "exifdate/still_readers.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr std::uint8_t kExifIdentifier[6] = {'E', 'x', 'i', 'f', 0, 0};
// VP8X, ICCP, the image or an animation's frames, EXIF, XMP: a damaged file is not walked
// through past this many.
constexpr int kMaxChunks = 4096;

}  // namespace

ReadResult ReadWebpDate(ReadStream& stream) {
  std::array<std::uint8_t, 12> header;
  if (!stream.Seek(0) || !stream.ReadRecord(header.data(), header.size()))
    return Message::kCannotRead;
  if (std::memcmp(header.data(), "RIFF", 4) != 0 || std::memcmp(header.data() + 8, "WEBP", 4) != 0)
    return Message::kNotWebp;
  // The chunks lie within the RIFF form's size, as far as the file holds them.
  const std::int64_t end = 8 + static_cast<std::int64_t>(Le32(header.data() + 4));

  std::int64_t at = 12;
  std::int64_t xmpAt = -1, xmpLength = 0;
  bool exifSeen = false;
  ReadResult exif = Message::kNoExif;
  bool cut = false, overrun = false;
  for (int i = 0; i < kMaxChunks && end - at >= 8; ++i) {
    if (!stream.Seek(at) || !stream.ReadRecord(header.data(), 8)) {
      cut = true;
      break;
    }
    const std::int64_t size = Le32(header.data() + 4);
    const std::int64_t data = at + 8;
    if (std::memcmp(header.data(), "EXIF", 4) == 0 && !exifSeen) {
      exifSeen = true;
      std::int64_t tiff = data, length = size;
      std::array<std::uint8_t, sizeof kExifIdentifier> start{};
      if (size >= 6 && stream.Seek(data) && stream.ReadRecord(start.data(), start.size()) &&
          std::memcmp(start.data(), kExifIdentifier, start.size()) == 0) {
        tiff += 6;
        length -= 6;
      }
      exif = ReadTiffPart(stream, tiff, length, Message::kNoDateJpeg);
      if (!NeedsXmp(exif)) return exif;
    } else if (std::memcmp(header.data(), "XMP ", 4) == 0 && xmpAt < 0) {
      xmpAt = data;
      xmpLength = size;
    }
    // A chunk larger than its form ends the walk; an EXIF or XMP chunk so cut is read as far
    // as it goes.
    if (size > end - data) {
      overrun = true;
      break;
    }
    at = data + size + (size & 1);
  }
  if (xmpAt >= 0)
    if (auto time = XmpShotTimeAt(stream, xmpAt, xmpLength)) return *time;
  if (!exifSeen && cut) return Message::kCannotRead;
  if (!exifSeen && overrun) return Message::kBadExif;
  return exif;
}

}  // namespace shotdater
