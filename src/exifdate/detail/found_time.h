#pragma once
// A time a reader found, made into its result: the text the log shows and the parsed time.

#include <string>

#include "exifdate/shot_time.h"
#include "platform/calendar.h"

namespace shotdater::exifdate_detail {

// A date text as the TIFF step leaves it ("2008/10/30 17:03:40"), parsed.
ShotTime TimeOfText(std::string text);
// A local time that a file keeps as numbers, with its text written in that form.
ShotTime TimeOfFields(const TDateTime& local);
// Whether a file date can hold the time: years 1980 to 2107.
bool FileDateHolds(const TDateTime& local);

}  // namespace shotdater::exifdate_detail
