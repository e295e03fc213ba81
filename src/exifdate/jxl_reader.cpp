// JPEG XL in its ISO base media container: the signature box, "ftyp", then boxes of which
// "Exif" holds a 32-bit big-endian offset and, that many bytes after it, a TIFF structure, and
// "xml " the XMP packet. A "brob" box keeps another box brotli-compressed: it is not read. A bare
// codestream (FF 0A) carries no metadata at all.

#include <array>
#include <cstdint>
#include <cstring>

#include "exifdate/detail/iso_box.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/detail/tiff_part.h"
#include "exifdate/detail/xmp_scan.h"
#include "exifdate/still_readers.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

constexpr std::array<std::uint8_t, 12> kSignature = {0,   0,   0,    12,   'J',  'X',
                                                     'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
// The codestream may be split into many "jxlp" boxes; past this many the walk gives up.
constexpr int kMaxBoxes = 4096;

}  // namespace

ReadResult ReadJxlDate(ReadStream& stream) {
  std::array<std::uint8_t, kSignature.size()> start;
  if (!stream.Seek(0) || !stream.ReadRecord(start.data(), 2)) return Message::kCannotRead;
  if (start[0] == 0xFF && start[1] == 0x0A) return Message::kNoExif;
  if (!stream.ReadRecord(start.data() + 2, start.size() - 2)) return Message::kCannotRead;
  if (start != kSignature) return Message::kNotJxl;
  const std::int64_t fileLength = stream.Length();
  if (fileLength < 0) return Message::kCannotRead;

  // Boxes are read up to any size, then cut to the file: a box that runs past the file's end
  // is read as far as the file holds it.
  const BoxSpan file{0, std::int64_t{1} << 62, true};
  std::int64_t at = kSignature.size();
  bool exifSeen = false, cut = false, bad = false;
  ReadResult exif = Message::kNoExif;
  Box xmp;
  bool xmpSeen = false;
  for (int i = 0; i < kMaxBoxes && at < fileLength; ++i) {
    Box box;
    const BoxResult r = ReadBoxHeader(stream, at, file, box);
    if (r != BoxResult::kFound) {
      (r == BoxResult::kCut ? cut : bad) = true;
      break;
    }
    const bool last = box.end >= fileLength;
    if (last) box.end = fileLength;
    if (std::memcmp(box.type.data(), "Exif", 4) == 0 && !exifSeen) {
      exifSeen = true;
      std::array<std::uint8_t, 4> offset;
      if (box.end - box.content < 4 || !stream.Seek(box.content) ||
          !stream.ReadRecord(offset.data(), offset.size())) {
        exif = Message::kCannotRead;
      } else {
        const std::int64_t tiff = box.content + 4 + Be32(offset.data());
        exif = tiff < box.end ? ReadTiffPart(stream, tiff, box.end - tiff, Message::kNoDateJpeg)
                              : ReadResult(Message::kBadExif);
        if (!NeedsXmp(exif)) return exif;
      }
    } else if (std::memcmp(box.type.data(), "xml ", 4) == 0 && !xmpSeen) {
      xmpSeen = true;
      xmp = box;
    }
    if (last) break;
    at = box.end;
  }
  if (xmpSeen)
    if (auto time = XmpShotTimeAt(stream, xmp.content, xmp.end - xmp.content)) return *time;
  if (!exifSeen && cut) return Message::kCannotRead;
  if (!exifSeen && bad) return Message::kBadExif;
  return exif;
}

}  // namespace shotdater
