// The readers of files that are TIFF structures from their first byte: the raws of most makers,
// and TIFF images. Each kind's own header is checked, then the one TIFF step reads the file.

#include <array>
#include <cstdint>
#include <utility>

#include "exifdate/detail/tiff.h"
#include "exifdate/detail/tiff_part.h"
#include "exifdate/detail/xmp_scan.h"
#include "exifdate/still_readers.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr std::uint16_t kXmpTag = 700;
// TIFF's 32-bit offsets reach the first 4 GiB.
constexpr std::int64_t kTiffReach = std::int64_t{1} << 32;

// The structure is the file, as far as its offsets reach.
std::int64_t Reach(ReadStream& stream) {
  const std::int64_t length = stream.Length();
  return length >= 0 && length < kTiffReach ? length : kTiffReach;
}

enum class Header { kCut, kTiff, kMakers, kOther };

// TIFF's magic number 42; Olympus's "RO" and "RS" (ORF), Panasonic's 0x55 (RW2, RWL).
Header HeaderOf(ReadStream& stream) {
  TiffHeader header;
  if (!stream.Seek(0) || !stream.ReadRecord(header.bytes.data(), header.bytes.size()))
    return Header::kCut;
  if (header.Strict()) return Header::kTiff;
  const bool intel = header.bytes[0] == 'I' && header.bytes[1] == 'I';
  const bool motorola = header.bytes[0] == 'M' && header.bytes[1] == 'M';
  const std::uint16_t magic = Get16(header.Order(), header.bytes.data() + 2);
  if ((intel && (magic == 0x4F52 || magic == 0x5352 || magic == 0x55)) ||
      (motorola && magic == 0x4F52))
    return Header::kMakers;
  return Header::kOther;
}

}  // namespace

ReadResult ReadTiffRawDate(ReadStream& stream) {
  switch (HeaderOf(stream)) {
    case Header::kCut:
      return Message::kCannotRead;
    case Header::kOther:
      return Message::kNotRaw;
    case Header::kTiff:
    case Header::kMakers:
      break;
  }
  return ReadTiffPart(stream, 0, Reach(stream), Message::kNoDateCr2);
}

ReadResult ReadTiffImageDate(ReadStream& stream) {
  switch (HeaderOf(stream)) {
    case Header::kCut:
      return Message::kCannotRead;
    case Header::kOther:
    case Header::kMakers:
      return Message::kNotTiff;
    case Header::kTiff:
      break;
  }
  ReadResult exif = ReadTiffPart(stream, 0, Reach(stream), Message::kNoDateJpeg);
  if (!NeedsXmp(exif)) return exif;
  // An editor's TIFF may keep its time in its XMP packet alone: IFD0's tag 700.
  TiffHeader header;
  std::uint32_t at = 0, count = 0;
  if (!stream.Seek(0) || !stream.ReadRecord(header.bytes.data(), header.bytes.size()) ||
      !FindIfd0Entry(stream, header.Order(), header.Ifd0(), kXmpTag, at, count))
    return exif;
  return OrXmp(std::move(exif), XmpShotTimeAt(stream, at, count));
}

}  // namespace shotdater
