#pragma once
// A time a reader found, made into its result: the text the log shows and the parsed time.

#include "base/calendar.h"
#include "exifdate/shot_time.h"

namespace shotdater::exifdate_detail {

// A local time that a file keeps as numbers, with its text written in that form.
ShotTime TimeOfFields(const TDateTime& local);
// Whether a file date can hold the time: years 1980 to 2107.
bool FileDateHolds(const TDateTime& local);

}  // namespace shotdater::exifdate_detail
