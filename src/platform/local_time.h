#pragma once
// Local time and the file system's UTC. Every conversion uses the offset in force at the moment
// converted, never today's, and the same rule on both systems for the hour that the clock shows
// twice or never.

#include <cstdint>
#include <string>

#include "base/calendar.h"
#include "platform/file_instant.h"

namespace shotdater {

// Seconds since 1970-01-01 00:00:00 UTC.
using UnixSeconds = std::int64_t;

// The local time zone's offset from UTC, in seconds east, in force at the instant.
// Implemented per platform from rules looked up once: the zone loaded at start on POSIX (TZ is
// not looked at again), each year's rules on Windows, both until ResetTimeZoneCache.
int LocalOffsetAt(UnixSeconds utc);
// Forgets the time-zone rules looked up so far, after the system said that the time zone or the
// regional settings changed.
void ResetTimeZoneCache();

// Loads the local time zone's rules, which every conversion after it uses: on POSIX the zone
// data that TZ names (or /etc/localtime), read once, or the rule TZ writes out ("JST-9").
// Returns TZ's value (or the system zone's file) when that zone cannot be used: its data missing
// or unreadable ("Asia/Tokyo" on a system without the zone data, a mistyped name, a failing
// read), where the C library would take UTC in silence and every time would be hours off. Empty
// when the zone is usable: TZ unset, empty, a POSIX rule, a name for UTC itself, or a zone whose
// data is read whole. Windows takes its zone from the system, never from TZ: always empty there.
std::string LoadTimeZone();

// The local calendar time of an instant.
TDateTime UtcToLocal(UnixSeconds utc);
// The instant of a local time. A local time that the clock shows twice (clocks going back) or
// never (clocks going forward, a day skipped) is read with the offset in force just before the
// change. Depends only on the value and the zone, never on earlier calls.
UnixSeconds LocalToUtc(const TDateTime& local);

// The years whose times the program sets and reads: those a file date of FAT holds, so that a
// photo's time is the same on every file system and system.
inline constexpr int kFirstStampYear = 1980;
inline constexpr int kLastStampYear = 2107;

// The local time of a last-write time, to the second (its fraction cut); false when it lies
// outside the stamp years.
bool LocalTimeOfInstant(const FileInstant& instant, TDateTime& local);
// The last-write time of a local time, to its second; false when the local time lies outside
// the stamp years.
bool InstantOfLocalTime(const TDateTime& local, FileInstant& instant);
// Whether the time read back after setting asked is the one asked: exactly, or cut to the even
// second, which is all that a file system with two-second times (FAT on a memory card) keeps.
bool KeptAsAsked(const FileInstant& asked, const FileInstant& stored);

}  // namespace shotdater
