#pragma once
// A local calendar date-time, as the readers' texts give it and the log writes it.

#include <compare>
#include <cstdint>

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

// The fields counted as a UTC time: seconds since 1970-01-01 00:00:00 UTC, for files that write
// UTC or a time with its zone. The fields are taken as they are (proleptic Gregorian).
std::int64_t SecondsOfUtc(const TDateTime& utc);
// The UTC calendar time of seconds since 1970, for seconds within years 1 to 9999.
TDateTime UtcOfSeconds(std::int64_t seconds);
// Whether the fields name a day of the calendar and a time of day, years 1 to 9999: counted
// as UTC and back they come out the same.
bool IsCalendarTime(const TDateTime& value);

}  // namespace shotdater
