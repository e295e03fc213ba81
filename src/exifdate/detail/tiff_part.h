#pragma once
// The TIFF structure that a container holds, read to a reader's result: from its 8-byte header
// on, in the byte order the header names, with IFD0 where it says. Every container reader ends
// here, so that each reads its TIFF structure alike.

#include <cstdint>

#include "base/read_stream.h"
#include "exifdate/shot_time.h"

namespace shotdater::exifdate_detail {

// The shot time of the TIFF structure that `tiff` holds at its position 0. notFoundLine is the
// line of a structure without a date: the JPEG box's or the RAW box's.
ReadResult ReadTiffTime(ReadStream& tiff, Message notFoundLine);

// The same for the part of the file from begin for length bytes. A part that runs past the
// file's end is read as far as the file goes; what points outside the part is bad Exif.
ReadResult ReadTiffPart(ReadStream& file, std::int64_t begin, std::int64_t length,
                        Message notFoundLine);

}  // namespace shotdater::exifdate_detail
