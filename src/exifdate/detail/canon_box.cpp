/*
 * Reads the date of a TIFF structure held in a box, through a stream narrowed to the box's
 * content.
 */
#include "exifdate/detail/canon_box.h"

#include "exifdate/detail/part_stream.h"
#include "exifdate/detail/tiff.h"

namespace shotdater::exifdate_detail {

ReadResult ReadCmt1Date(ReadStream& stream, const Box& cmt1, Message notTiff) {
  PartStream tiff(stream, cmt1.content, cmt1.end - cmt1.content);
  TiffHeader header;
  // A box too short for the header gives notTiff, not a read error.
  if (!tiff.ReadRecord(header.bytes.data(), header.bytes.size()) || !header.Strict())
    return notTiff;
  return ReadTiffDate(tiff, header.Order(), header.Ifd0(), kNoDateCr2);
}

}  // namespace shotdater::exifdate_detail
