#pragma once
// The date readers: fetch the shot time of a JPEG, HEIF, CR2 or CR3 file. That is the DateTime
// text (tag 0x0132) of the first image directory, IFD0; where IFD0 has none, or no date and time
// in it, the DateTimeOriginal text (tag 0x9003) of the Exif directory that IFD0 points to.

#include <string>

#include "platform/log.h"
#include "platform/read_stream.h"

namespace shotdater {

// The date text of the file read last: at most 31 bytes, with ":" at index 4 and 7 made "/".
using DateText = std::string;
inline constexpr std::size_t kDateTextMax = 31;

// Each reader empties dateText, then reads the file through its stream, which the caller opened
// (nullptr when the open failed: the reader's first step). It returns 0 with the date text in
// dateText, or the negative code of the failed step after appending one line to the log.
int ReadJpegDate(ReadStream* stream, DateText& dateText, LineSink& log);
int ReadCr2Date(ReadStream* stream, DateText& dateText, LineSink& log);
// Canon's raw files since the CR2 years: IFD0 in the CMT1 box, with the CR2 reader's lines.
int ReadCr3Date(ReadStream* stream, DateText& dateText, LineSink& log);
// HEIF and HEIC, from phones and from cameras: the Exif item, with the JPEG reader's lines.
int ReadHeifDate(ReadStream* stream, DateText& dateText, LineSink& log);

}  // namespace shotdater
