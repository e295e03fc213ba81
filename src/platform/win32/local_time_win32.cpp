// The local time zone on Windows. A zone's rules can differ from year to year (the United States
// moved its daylight-saving dates in 2007), so each year is read with its own rules. They are
// looked up once per year and kept, so that a batch of thousands of photos makes no time-zone
// or registry look-up of its own; the window drops them when the system reports that the time
// zone or the regional settings changed.

#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/file_instant.h"
#include "platform/local_time.h"
#include "platform/win32/file_time.h"

namespace shotdater {

namespace {

constexpr std::int64_t kTicksPerMillisecond = 10'000;

// One year of the zone: its two offsets and, when it has summer time, where that lies.
struct YearRules {
  int standardOffset = 0;  // seconds east of UTC
  int daylightOffset = 0;
  bool hasDaylight = false;
  UnixSeconds daylightStart = 0;  // the first UTC second of summer time in the year
  UnixSeconds daylightEnd = 0;    // the first UTC second of winter time after it
};

std::int64_t CeilDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor < value ? quotient + 1 : quotient;
}

// A calendar time read as if it were UTC, in milliseconds since 1970.
bool MillisecondsOf(const SYSTEMTIME& time, std::int64_t& milliseconds) {
  FILETIME fileTime;
  if (!SystemTimeToFileTime(&time, &fileTime)) return false;
  milliseconds = (win32::TicksOf(fileTime) - win32::kUnixEpochTicks) / kTicksPerMillisecond;
  return true;
}

// The local time at which a rule of the zone changes the clock in the given year. The rule
// names a day of the month (when it carries a year of its own) or the first to fourth
// weekday of its kind in the month, 5 standing for the last one.
bool ChangeInYear(WORD year, const SYSTEMTIME& rule, std::int64_t& milliseconds) {
  SYSTEMTIME day = rule;
  day.wYear = year;
  day.wDayOfWeek = 0;
  if (rule.wYear != 0) return MillisecondsOf(day, milliseconds);
  if (rule.wDay < 1 || rule.wDay > 5 || rule.wDayOfWeek > 6) return false;

  SYSTEMTIME first = day;
  first.wDay = 1;
  FILETIME fileTime;
  if (!SystemTimeToFileTime(&first, &fileTime) || !FileTimeToSystemTime(&fileTime, &first)) {
    return false;
  }
  int dayOfMonth = 1 + (rule.wDayOfWeek - first.wDayOfWeek + 7) % 7 + (rule.wDay - 1) * 7;
  // The fifth of a weekday that a month has only four times is its last.
  for (; dayOfMonth > 28; dayOfMonth -= 7) {
    day.wDay = static_cast<WORD>(dayOfMonth);
    if (MillisecondsOf(day, milliseconds)) return true;
  }
  day.wDay = static_cast<WORD>(dayOfMonth);
  return MillisecondsOf(day, milliseconds);
}

YearRules RulesOfYear(const TIME_ZONE_INFORMATION& zone, WORD year) {
  YearRules rules;
  rules.standardOffset = -(zone.Bias + zone.StandardBias) * 60;
  rules.daylightOffset = -(zone.Bias + zone.DaylightBias) * 60;
  std::int64_t start = 0;
  std::int64_t end = 0;
  if (zone.DaylightDate.wMonth == 0 || zone.StandardDate.wMonth == 0 ||
      !ChangeInYear(year, zone.DaylightDate, start) ||
      !ChangeInYear(year, zone.StandardDate, end)) {
    return rules;
  }
  // Summer time begins when the winter clock shows the daylight date and ends when the
  // summer clock shows the standard date.
  rules.hasDaylight = true;
  rules.daylightStart = CeilDiv(start - std::int64_t{rules.standardOffset} * 1000, 1000);
  rules.daylightEnd = CeilDiv(end - std::int64_t{rules.daylightOffset} * 1000, 1000);
  return rules;
}

int OffsetInYear(const YearRules& rules, UnixSeconds utc) {
  if (!rules.hasDaylight) return rules.standardOffset;
  // South of the equator summer time spans the turn of the year.
  const bool summer = rules.daylightStart < rules.daylightEnd
                          ? utc >= rules.daylightStart && utc < rules.daylightEnd
                          : utc >= rules.daylightStart || utc < rules.daylightEnd;
  return summer ? rules.daylightOffset : rules.standardOffset;
}

bool UtcYearOf(UnixSeconds utc, WORD& year) {
  FILETIME fileTime;
  SYSTEMTIME time;
  if (!win32::FileTimeOf(FileInstant{utc, 0}, fileTime) ||
      !FileTimeToSystemTime(&fileTime, &time)) {
    return false;
  }
  year = time.wYear;
  return true;
}

// The zone as the system had it at the first conversion after a reset, and the rules of each
// year asked for since.
class ZoneCache {
 public:
  int OffsetAt(UnixSeconds utc) {
    const std::lock_guard lock(mutex_);
    if (!zoneRead_) ReadZone();
    WORD year = 0;
    // The rules of the year that the instant has in UTC: a zone whose offset changed at the
    // turn of a year has the new rules start where the old ones end.
    if (!UtcYearOf(utc, year)) return -(zone_.Bias + zone_.StandardBias) * 60;
    auto found = years_.find(year);
    if (found == years_.end()) found = years_.emplace(year, LookUpYear(year)).first;
    return OffsetInYear(found->second, utc);
  }

  void Reset() {
    const std::lock_guard lock(mutex_);
    zoneRead_ = false;
    years_.clear();
  }

 private:
  void ReadZone() {
    zone_ = DYNAMIC_TIME_ZONE_INFORMATION{};
    // Without a zone the system's clock is taken for UTC.
    if (GetDynamicTimeZoneInformation(&zone_) == TIME_ZONE_ID_INVALID) {
      zone_ = DYNAMIC_TIME_ZONE_INFORMATION{};
    }
    zoneRead_ = true;
  }

  YearRules LookUpYear(WORD year) {
    TIME_ZONE_INFORMATION rules{};
    rules.Bias = zone_.Bias;
    rules.StandardBias = zone_.StandardBias;
    if (zone_.DynamicDaylightTimeDisabled) {
      // The user turned the clock's summer time off: the winter offset all year.
      return RulesOfYear(rules, year);
    }
    if (!GetTimeZoneInformationForYear(year, &zone_, &rules)) {
      // A zone that the system keeps no yearly rules for: its present rules.
      rules.DaylightBias = zone_.DaylightBias;
      rules.StandardDate = zone_.StandardDate;
      rules.DaylightDate = zone_.DaylightDate;
    }
    return RulesOfYear(rules, year);
  }

  std::mutex mutex_;
  bool zoneRead_ = false;
  DYNAMIC_TIME_ZONE_INFORMATION zone_{};
  std::map<WORD, YearRules> years_;
};

ZoneCache& Zone() {
  static ZoneCache cache;
  return cache;
}

}  // namespace

int LocalOffsetAt(UnixSeconds utc) {
  return Zone().OffsetAt(utc);
}

void ResetTimeZoneCache() {
  Zone().Reset();
}

std::string LoadTimeZone() {
  // The zone is the system's: TZ has no say in the times the program sets.
  return {};
}

}  // namespace shotdater
