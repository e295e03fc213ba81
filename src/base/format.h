#pragma once
// The date-time texts of the status log, in the user's regional formats.

#include <string>

#include "base/calendar.h"

namespace shotdater {

// How dates and times are written in the log; taken from the user's regional settings.
struct TFormatSettings {
  enum class DateOrder { kYearMonthDay, kMonthDayYear, kDayMonthYear };
  DateOrder dateOrder = DateOrder::kYearMonthDay;
  std::string dateSeparator = "/";
  bool monthLeadingZero = true;
  bool dayLeadingZero = true;
  std::string timeSeparator = ":";
  bool hourLeadingZero = false;
  bool twelveHourClock = false;
  bool markerBeforeTime = false;  // AM/PM marker before the time rather than after it
  std::string amText = "AM";
  std::string pmText = "PM";
};

// The process-wide format settings used for rendering. Starts as year/month/day with "/" and
// H:mm:ss until the program loads the user's settings.
const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);

// Keeps the format settings as they are while it lasts, for threads that render dates
// meanwhile: a SetFormatSettings in that time (the user changed the regional settings during a
// batch) takes effect when the last hold ends. Holds are taken, and the settings set, on one
// thread: the one that runs the window and the batch.
class FormatSettingsHold {
 public:
  FormatSettingsHold();
  ~FormatSettingsHold();
  FormatSettingsHold(const FormatSettingsHold&) = delete;
  FormatSettingsHold& operator=(const FormatSettingsHold&) = delete;
};

// The log's text for a value: before 1899-12-31 00:00 the time alone, at midnight the date
// alone, otherwise date, one space, time.
std::string DateTimeToStr(const TDateTime& value, const TFormatSettings& fs = FormatSettings());

}  // namespace shotdater
