// The JPEG reader walks the file's segments from the start-of-image marker to the first APP1
// segment that holds Exif, wherever it lies: first in Canon's and most cameras' files, after a
// JFIF segment in every file an editor has saved, after XMP or a colour profile in others. The
// TIFF structure in that segment is read in the byte order its header names, every read kept
// inside the segment. Where the Exif holds no time, the XMP segment's packet is scanned.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "base/read_stream.h"
#include "exifdate/detail/part_stream.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/detail/xmp_scan.h"
#include "exifdate/exifdate.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr std::uint8_t kExifIdentifier[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::string_view kExifText("Exif\0\0", 6);
// XMP's APP1 segment: its namespace and a zero byte, then the packet.
constexpr std::string_view kXmpIdentifier("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr std::size_t kMaxIdentifier = 29;
// The search gives up after this many segments, or when a segment would begin past this many
// bytes: files put their Exif segment among the first few, at most after a colour profile split
// into 64 KiB segments, and a damaged file must not be read through.
constexpr int kMaxSegments = 64;
constexpr std::int64_t kMaxSearched = std::int64_t{4} << 20;

constexpr int kStartOfScan = 0xDA;
constexpr int kEndOfImage = 0xD9;
constexpr int kApp1 = 0xE1;

// Markers that stand alone, without a length: RST0 to RST7 and TEM.
bool StandsAlone(int marker) {
  return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// Where the Exif segment's TIFF structure lies.
struct ExifSegment {
  std::int64_t tiff = 0;
  std::int64_t length = 0;
};

enum class Search { kFound, kCut, kNoExif };

// Walks the segments that follow the start-of-image marker to the first APP1 segment that
// begins with the identifier.
Search FindApp1(ReadStream& stream, std::string_view identifier, ExifSegment& found) {
  std::int64_t at = 2;
  std::array<std::uint8_t, 2 + kMaxIdentifier> head;
  const std::int64_t headSize = 2 + static_cast<std::int64_t>(identifier.size());
  for (int segment = 0; segment < kMaxSegments && at < kMaxSearched; ++segment) {
    if (!stream.Seek(at)) return Search::kNoExif;
    int c = stream.GetC();
    if (c < 0) return Search::kCut;
    if (c != 0xFF) return Search::kNoExif;  // no marker where one must be: damaged
    // Fill bytes: any number of FF before the marker's code.
    do {
      c = stream.GetC();
      ++at;
    } while (c == 0xFF && at < kMaxSearched);
    if (c < 0) return Search::kCut;
    ++at;  // at: after the marker's code
    if (c == kStartOfScan || c == kEndOfImage || c == 0x00 || c == 0xFF) return Search::kNoExif;
    if (StandsAlone(c)) continue;

    const bool app1 = c == kApp1;
    // The length counts itself; an APP1 segment is the one only if it can hold the identifier.
    if (!stream.ReadRecord(head.data(), 2)) return Search::kCut;
    const std::int64_t length = Be16(head.data());
    if (length < 2) return Search::kNoExif;
    if (app1 && length >= headSize) {
      if (!stream.ReadRecord(head.data() + 2, identifier.size())) return Search::kCut;
      if (std::memcmp(head.data() + 2, identifier.data(), identifier.size()) == 0) {
        found.tiff = at + headSize;
        found.length = length - headSize;
        return Search::kFound;
      }
    }
    at += length;
  }
  return Search::kNoExif;
}

// The time of the file's XMP segment, where it has one.
std::optional<ShotTime> XmpTime(ReadStream& stream) {
  ExifSegment xmp;
  if (FindApp1(stream, kXmpIdentifier, xmp) != Search::kFound) return std::nullopt;
  return XmpShotTimeAt(stream, xmp.tiff, xmp.length);
}

ReadResult ReadExif(ReadStream& stream) {
  ExifSegment exif;
  switch (FindApp1(stream, kExifText, exif)) {
    case Search::kCut:
      return kCannotRead;
    case Search::kNoExif:
      return kNoExif;
    case Search::kFound:
      break;
  }
  PartStream tiff(stream, exif.tiff, exif.length);

  TiffHeader header;
  if (!tiff.ReadRecord(header.bytes.data(), header.bytes.size())) return kCannotRead;
  if (!header.Accepted()) return kBadExif;
  return ReadTiffDate(tiff, header.Order(), header.Ifd0(), kNoDateJpeg);
}

}  // namespace

ReadResult ReadJpegDate(ReadStream& stream) {
  std::array<std::uint8_t, 12> start;
  if (!stream.ReadRecord(start.data(), start.size())) return kCannotRead;
  if (start[0] != 0xFF || start[1] != 0xD8 || start[2] != 0xFF) {
    // No JPEG: told "no Exif information" unless an Exif identifier stands where a camera's
    // file has it.
    if (std::memcmp(start.data() + 6, kExifIdentifier, sizeof kExifIdentifier) != 0) return kNoExif;
    return kNotJpeg;
  }

  // Where the Exif holds no time, an editor's or a phone's XMP may: read only then.
  ReadResult exif = ReadExif(stream);
  if (!NeedsXmp(exif)) return exif;
  return OrXmp(std::move(exif), XmpTime(stream));
}

}  // namespace shotdater
