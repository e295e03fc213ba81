/*
 * Checks the header first, then passes its byte order and IFD0 offset to the date search.
 */
#include "exifdate/detail/tiff_part.h"

#include "exifdate/detail/part_stream.h"
#include "exifdate/detail/tiff.h"

namespace shotdater::exifdate_detail {

ReadResult ReadTiffTime(ReadStream& tiff, Message notFoundLine) {
  TiffHeader header;
  // A structure too short for its header is kCannotRead, not kBadExif.
  if (!tiff.Seek(0) || !tiff.ReadRecord(header.bytes.data(), header.bytes.size()))
    return kCannotRead;
  if (!header.Accepted()) return kBadExif;
  return ReadTiffDate(tiff, header.Order(), header.Ifd0(), notFoundLine);
}

ReadResult ReadTiffPart(ReadStream& file, std::int64_t begin, std::int64_t length,
                        Message notFoundLine) {
  // Position 0 here is begin in the file, so TIFF offsets need no shifting.
  PartStream tiff(file, begin, length);
  return ReadTiffTime(tiff, notFoundLine);
}

}  // namespace shotdater::exifdate_detail
