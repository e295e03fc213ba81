/*
 * Converts between calendar fields and seconds since 1970 with the day arithmetic of std::chrono,
 * and tests a date by converting it there and back.
 */
#include "base/calendar.h"

#include <chrono>

namespace shotdater {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

std::int64_t SecondsOfUtc(const TDateTime& utc) {
  using namespace std::chrono;
  const sys_days day =
      year{utc.year} / static_cast<unsigned>(utc.month) / static_cast<unsigned>(utc.day);
  return static_cast<std::int64_t>(day.time_since_epoch().count()) * kSecondsPerDay +
         utc.hour * 3600 + utc.minute * 60 + utc.second;
}

TDateTime UtcOfSeconds(std::int64_t seconds) {
  using namespace std::chrono;
  std::int64_t days = seconds / kSecondsPerDay;
  std::int64_t rest = seconds % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 gives 0 days and rest
  // -1, which become day -1 and 86399, or 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const year_month_day date{sys_days{std::chrono::days{days}}};
  TDateTime value;
  value.year = static_cast<int>(date.year());
  value.month = static_cast<int>(static_cast<unsigned>(date.month()));
  value.day = static_cast<int>(static_cast<unsigned>(date.day()));
  value.hour = static_cast<int>(rest / 3600);
  value.minute = static_cast<int>(rest / 60 % 60);
  value.second = static_cast<int>(rest % 60);
  return value;
}

bool IsCalendarTime(const TDateTime& value) {
  // The conversion to sys_days is unspecified for a month outside 1 to 12, so the ranges come
  // first. 2023-02-30 passes them but comes back as 2023-03-02.
  if (value.year < 1 || value.year > 9999 || value.month < 1 || value.month > 12 || value.day < 1 ||
      value.day > 31 || value.hour < 0 || value.hour > 23 || value.minute < 0 ||
      value.minute > 59 || value.second < 0 || value.second > 59)
    return false;
  // What is left is a day past its month's end, which the count carries into the next month.
  return UtcOfSeconds(SecondsOfUtc(value)) == value;
}

}  // namespace shotdater
