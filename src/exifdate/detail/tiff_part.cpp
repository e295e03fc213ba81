#include "exifdate/detail/tiff_part.h"

#include <string>
#include <utility>

#include "exifdate/detail/found_time.h"
#include "exifdate/detail/part_stream.h"
#include "exifdate/detail/tiff.h"

namespace shotdater::exifdate_detail {

namespace {

class NoLines final : public LineSink {
 public:
  void AppendLine(LineKind, const std::string&) override {}
};

}  // namespace

ReadResult ReadTiffTime(ReadStream& tiff, Message notFoundLine) {
  TiffHeader header;
  if (!tiff.Seek(0) || !tiff.ReadRecord(header.bytes.data(), header.bytes.size()))
    return kCannotRead;
  if (!header.Accepted()) return kBadExif;
  NoLines none;
  DateText text;
  switch (ReadTiffDate(tiff, header.Order(), header.Ifd0(), notFoundLine, text, none)) {
    case 0:
      return TimeOfText(std::move(text));
    case -6:
      return kBadExif;
    case -9:
      return notFoundLine;
    case -10:
      return kReadFailedLater;
    default:
      return kCannotRead;
  }
}

ReadResult ReadTiffPart(ReadStream& file, std::int64_t begin, std::int64_t length,
                        Message notFoundLine) {
  PartStream tiff(file, begin, length);
  return ReadTiffTime(tiff, notFoundLine);
}

}  // namespace shotdater::exifdate_detail
