// The CR3 reader walks the boxes of an ISO base media file down to Canon's CMT1 box, which holds
// a whole TIFF structure whose offsets count from the start of CMT1's content, and reads its
// date with the CR2 reader's lines. The TIFF header's mark and IFD0 offset are followed.

#include <array>
#include <cstdint>
#include <cstring>

#include "base/read_stream.h"
#include "exifdate/detail/canon_box.h"
#include "exifdate/detail/iso_box.h"
#include "exifdate/detail/tiff.h"
#include "exifdate/exifdate.h"

namespace shotdater {

using namespace exifdate_detail;

namespace {

Message BoxFailure(BoxResult result) {
  return result == BoxResult::kCut ? kCannotRead : kNotRaw;
}

// The file's first box must be "ftyp" with the major brand "crx ". Its type is looked at before
// its size, so that a JPEG or CR2 file given this extension is told to be no raw data.
BoxResult FindFileType(ReadStream& stream, const BoxSpan& file, Box& fileType) {
  std::array<std::uint8_t, 8> start;
  if (!stream.Seek(0) || !stream.ReadRecord(start.data(), start.size())) return BoxResult::kCut;
  if (std::memcmp(start.data() + 4, "ftyp", 4) != 0) return BoxResult::kNotFound;
  if (const BoxResult r = ReadBoxHeader(stream, 0, file, fileType); r != BoxResult::kFound)
    return r;
  BoxFields fields(stream, fileType);
  const std::array<char, 4> brand = fields.Type();
  if (fields.Result() != BoxResult::kFound) return fields.Result();
  return std::memcmp(brand.data(), "crx ", 4) == 0 ? BoxResult::kFound : BoxResult::kNotFound;
}

// ftyp, then "moov" among the top-level boxes, Canon's "uuid" box inside it, "CMT1" inside that.
BoxResult FindCmt1(ReadStream& stream, std::int64_t fileLength, Box& cmt1) {
  const BoxSpan file{0, fileLength, true};
  Box fileType, movie, canon;
  BoxResult r = FindFileType(stream, file, fileType);
  if (r == BoxResult::kFound)
    r = FindBox(stream, {fileType.end, file.end, true}, "moov", nullptr, movie);
  if (r == BoxResult::kFound)
    r = FindBox(stream, {movie.content, movie.end}, "uuid", &kCanonUuid, canon);
  if (r == BoxResult::kFound)
    r = FindBox(stream, {canon.content, canon.end}, "CMT1", nullptr, cmt1);
  return r;
}

}  // namespace

ReadResult ReadCr3Date(ReadStream& stream) {
  const std::int64_t fileLength = stream.Length();
  if (fileLength < 0) return kCannotRead;

  Box cmt1;
  if (const BoxResult r = FindCmt1(stream, fileLength, cmt1); r != BoxResult::kFound)
    return BoxFailure(r);
  return ReadCmt1Date(stream, cmt1, kNotRaw);
}

}  // namespace shotdater
