#pragma once
// Local calendar date-times, the DOS file date, and the date-time texts of the status log.

#include <cstdint>
#include <string>
#include <string_view>

namespace shotdater {

// A local calendar date with a time of day, years 1 to 9999, whole seconds.
struct TDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend auto operator<=>(const TDateTime&, const TDateTime&) = default;
};

// The 32-bit DOS date-time in local time: high word the date (bits 15-9 year - 1980, 8-5 month,
// 4-0 day), low word the time (bits 15-11 hour, 10-5 minute, 4-0 seconds / 2). It spans
// 1980-01-01 to 2107-12-31 in two-second steps.
using FileDate = std::int32_t;
inline constexpr FileDate kFileDateReadFailed = -1;  // all bits set: the read failed
inline constexpr FileDate kNoFileDate = 0;           // the date-time has no file date

// The date-time of a file date; throws EConvertError("日付に変換できない値が渡されました")
// when its fields are no calendar date (as for kFileDateReadFailed).
TDateTime FileDateToDateTime(FileDate fileDate);

// The file date of a value, seconds cut to the even second at or below; kNoFileDate when the
// year lies outside 1980 to 2107.
FileDate DateTimeToFileDate(const TDateTime& value);

// Parses a date text as the readers produce it: year/month/day, optionally followed by
// hours:minutes:seconds (seconds, or minutes and seconds, may be missing). The order and the
// separators are fixed, whatever the user's regional settings. Spaces before each number and
// separator are skipped; a date alone is midnight; a time alone is taken on 1899-12-30. Throws
// EConvertError("'<text>' は日付または時刻ではありません") for anything else.
TDateTime StrToDateTime(std::string_view text);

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

// The user's regional settings, read from the system (LC_TIME on POSIX, the user's locale on
// Windows). Implemented per platform.
TFormatSettings LoadFormatSettings();

std::string DateToStr(const TDateTime& value, const TFormatSettings& fs = FormatSettings());
std::string TimeToStr(const TDateTime& value, const TFormatSettings& fs = FormatSettings());
// The log's text for a value: before 1899-12-31 00:00 the time alone, at midnight the date
// alone, otherwise date, one space, time.
std::string DateTimeToStr(const TDateTime& value, const TFormatSettings& fs = FormatSettings());

}  // namespace shotdater
