#pragma once
// Local time and the file system's UTC. Every conversion uses the offset in force at the moment
// converted, never today's, and the same rule on both systems for the hour that the clock shows
// twice or never.

#include <cstdint>

#include "platform/datetime.h"
#include "platform/files.h"

namespace shotdater {

// Seconds since 1970-01-01 00:00:00 UTC.
using UnixSeconds = std::int64_t;

// The local time zone's offset from UTC, in seconds east, in force at the instant.
// Implemented per platform; Windows keeps the rules of each year it has looked up until
// ResetTimeZoneCache.
int LocalOffsetAt(UnixSeconds utc);
// Forgets the time-zone rules looked up so far, after the system said that the time zone or the
// regional settings changed. Nothing to forget on POSIX.
void ResetTimeZoneCache();

// The local calendar time of an instant.
TDateTime UtcToLocal(UnixSeconds utc);
// The instant of a local time. A local time that the clock shows twice (clocks going back) or
// never (clocks going forward, a day skipped) is read with the offset in force just before the
// change. Depends only on the value and the zone, never on earlier calls.
UnixSeconds LocalToUtc(const TDateTime& local);

// The file date of a last-write time: its local time, cut to the even second at or below;
// kFileDateReadFailed when that lies outside 1980 to 2107.
FileDate FileDateOfInstant(const FileInstant& instant);
// The last-write time of a file date, in whole seconds. Throws EConvertError for a value that is
// no file date, as FileDateToDateTime does.
FileInstant InstantOfFileDate(FileDate fileDate);

}  // namespace shotdater
