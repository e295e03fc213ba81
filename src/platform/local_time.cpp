// The conversions between local time and UTC that both systems share; each system supplies only
// the offset in force at an instant.

#include "platform/local_time.h"

#include "platform/calendar.h"
#include "platform/file_instant.h"

namespace shotdater {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Farther than any clock change moves a local time (Samoa skipped a whole day), yet nearer than
// two changes of one zone lie to each other.
constexpr std::int64_t kAroundAChange = 36 * 3600;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, TDateTime& value) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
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

// Instants safely outside the file dates of every zone (offsets stay within a day): local times
// beyond them need not be computed, and far-off instants would not fit the calendar's fields.
constexpr std::int64_t kBeforeFileDates = 283996800;  // 1979-01-01 00:00:00 UTC
constexpr std::int64_t kAfterFileDates = 4417977600;  // 2110-01-01 00:00:00 UTC

// The local time's fields counted as if they were UTC.
UnixSeconds AsIfUtc(const TDateTime& value) {
  return DaysFromCivil(value.year, static_cast<unsigned>(value.month),
                       static_cast<unsigned>(value.day)) *
             kSecondsPerDay +
         value.hour * 3600 + value.minute * 60 + value.second;
}

}  // namespace

TDateTime UtcToLocal(UnixSeconds utc) {
  const UnixSeconds local = utc + LocalOffsetAt(utc);
  std::int64_t days = local / kSecondsPerDay;
  std::int64_t seconds = local % kSecondsPerDay;
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --days;
  }
  TDateTime value;
  CivilFromDays(days, value);
  value.hour = static_cast<int>(seconds / 3600);
  value.minute = static_cast<int>(seconds / 60 % 60);
  value.second = static_cast<int>(seconds % 60);
  return value;
}

UnixSeconds LocalToUtc(const TDateTime& local) {
  const UnixSeconds wall = AsIfUtc(local);
  // The offsets in force well before and well after the wall time; a change between them is
  // the only one that can make the wall time ambiguous or missing.
  const int before = LocalOffsetAt(wall - kAroundAChange);
  const int after = LocalOffsetAt(wall + kAroundAChange);
  const bool shownBefore = LocalOffsetAt(wall - before) == before;
  const bool shownAfter = before == after ? shownBefore : LocalOffsetAt(wall - after) == after;
  // Shown twice, or never: the offset before the change. Shown once: the offset that shows it.
  if (shownAfter && !shownBefore) return wall - after;
  if (shownBefore || before != after) return wall - before;
  // No change near, yet the offset in force is neither (a zone whose rules say otherwise): the
  // offset at the instant the wall time would be.
  return wall - LocalOffsetAt(wall - before);
}

bool LocalTimeOfInstant(const FileInstant& instant, TDateTime& local) {
  if (instant.seconds < kBeforeFileDates || instant.seconds > kAfterFileDates) return false;
  const TDateTime value = UtcToLocal(instant.seconds);
  if (value.year < kFirstStampYear || value.year > kLastStampYear) return false;
  local = value;
  return true;
}

bool InstantOfLocalTime(const TDateTime& local, FileInstant& instant) {
  if (local.year < kFirstStampYear || local.year > kLastStampYear) return false;
  instant = FileInstant{LocalToUtc(local), 0};
  return true;
}

bool KeptAsAsked(const FileInstant& asked, const FileInstant& stored) {
  // FAT keeps local times in two-second steps; every offset since 1980 is whole minutes, so
  // the even local second is the even second since 1970 too.
  const FileInstant even{asked.seconds - (asked.seconds % 2 + 2) % 2, 0};
  return stored == asked || stored == even;
}

}  // namespace shotdater
