#pragma once
// The date readers: fetch the shot time of a JPEG, HEIF, CR2 or CR3 file (still_readers.h has
// the other kinds). That is the DateTimeOriginal text (tag 0x9003) of the Exif directory that
// the first image directory, IFD0, points to, else IFD0's DateTime text (tag 0x0132): the first
// that holds a date and time a file date can take (1980 to 2107).

#include <string>

#include "base/read_stream.h"
#include "exifdate/shot_time.h"

namespace shotdater {

// A date text as a file holds it: at most 31 bytes, with ":" at index 4 and 7 made "/".
using DateText = std::string;
inline constexpr std::size_t kDateTextMax = 31;

// Each reader reads the file through the stream its caller opened, from the start, and returns
// its shot time or the message of the step that failed. A reader writes no line.
ReadResult ReadJpegDate(ReadStream& stream);
ReadResult ReadCr2Date(ReadStream& stream);
// Canon's raw files since the CR2 years: IFD0 in the CMT1 box, with the CR2 reader's messages.
ReadResult ReadCr3Date(ReadStream& stream);
// HEIF and HEIC, from phones and from cameras: the Exif item, with the JPEG reader's messages.
ReadResult ReadHeifDate(ReadStream& stream);

}  // namespace shotdater
