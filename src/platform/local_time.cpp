// The conversions between local time and UTC that both systems share; each system supplies only
// the offset in force at an instant.

#include "platform/local_time.h"

#include "base/calendar.h"
#include "platform/file_instant.h"

namespace shotdater {

namespace {

// Farther than any clock change moves a local time (Samoa skipped a whole day), yet nearer than
// two changes of one zone lie to each other.
constexpr std::int64_t kAroundAChange = 36 * 3600;

// Instants safely outside the file dates of every zone (offsets stay within a day): local times
// beyond them need not be computed, and far-off instants would not fit the calendar's fields.
constexpr std::int64_t kBeforeFileDates = 283996800;  // 1979-01-01 00:00:00 UTC
constexpr std::int64_t kAfterFileDates = 4417977600;  // 2110-01-01 00:00:00 UTC

}  // namespace

TDateTime UtcToLocal(UnixSeconds utc) {
  return UtcOfSeconds(utc + LocalOffsetAt(utc));
}

UnixSeconds LocalToUtc(const TDateTime& local) {
  // The local time's fields counted as if they were UTC.
  const UnixSeconds wall = SecondsOfUtc(local);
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
