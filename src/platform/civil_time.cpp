/*
 * Converts between calendar fields and a zone-free count of seconds by way of whole days. Both
 * directions work in 400-year eras whose years begin in March, so that a leap day comes last in
 * its year. Fields are not range-checked.
 */
#include "platform/civil_time.h"

namespace shotdater {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so a negative year is shifted first: -1 gives era -1 and
  // yearOfEra 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // March counts as month 0; the fraction gives the days before a month, 31 for April.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, TDateTime& value) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Leap days are taken out before dividing: day 1460, a February 29, gives year 3, not 4.
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
  value.year = static_cast<int>(year);
  value.month = static_cast<int>(month);
  value.day = static_cast<int>(day);
}

}  // namespace

std::int64_t SecondsOfFields(const TDateTime& value) {
  return DaysFromCivil(value.year, static_cast<unsigned>(value.month),
                       static_cast<unsigned>(value.day)) *
             kSecondsPerDay +
         value.hour * 3600 + value.minute * 60 + value.second;
}

TDateTime FieldsOfSeconds(std::int64_t seconds) {
  std::int64_t days = seconds / kSecondsPerDay;
  std::int64_t rest = seconds % kSecondsPerDay;
  // The remainder must not be negative: -1 second becomes day -1 and 86399, which is 1969-12-31
  // 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  TDateTime value;
  CivilFromDays(days, value);
  value.hour = static_cast<int>(rest / 3600);
  value.minute = static_cast<int>(rest / 60 % 60);
  value.second = static_cast<int>(rest % 60);
  return value;
}

}  // namespace shotdater
