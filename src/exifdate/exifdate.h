#pragma once
// The date readers: fetch the IFD0 DateTime text (tag 0x0132) of a JPEG, CR2 or CR3 file.

#include <string>

#include "platform/files.h"
#include "platform/log.h"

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

}  // namespace shotdater
