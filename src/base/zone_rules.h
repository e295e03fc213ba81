#pragma once
// A time zone's offsets from UTC, as zone data (the TZif files of the tz database) or a POSIX TZ
// rule ("JST-9", "CET-1CEST,M3.5.0,M10.5.0/3") gives them, read the way the C library reads
// them. Read once, looked up many times: an offset costs a binary search, not a system call.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace shotdater {

class ZoneRules {
 public:
  // UTC all the time.
  ZoneRules() = default;
  // The rules of zone data (versions 1 to 4), or none when the bytes are not whole zone data.
  static std::optional<ZoneRules> FromZoneData(std::string_view data);
  // The rules a POSIX TZ rule states, or none when it is not one.
  static std::optional<ZoneRules> FromRule(std::string_view rule);

  // The offset in seconds east of UTC in force at the instant (seconds since 1970, UTC).
  int OffsetAt(std::int64_t utc) const;

 private:
  // Where in the year a clock change falls: "Jn" (1..365, never February 29), "n" (0..365) or
  // "Mm.w.d" (weekday d of week w, 5 the last, of month m); at `time` seconds of local time.
  struct ChangeDay {
    char kind = 'M';
    int day = 0;  // Jn and n: the day; Mm.w.d: the weekday
    int month = 0;
    int week = 0;
    int time = 7200;
  };
  struct Rule {
    int standard = 0;  // seconds east
    bool hasSummer = false;
    int summer = 0;
    ChangeDay start;  // into summer time, on the standard clock
    ChangeDay end;    // back, on the summer clock
  };
  static std::optional<Rule> ParseRule(std::string_view text);
  static int RuleOffsetAt(const Rule& rule, std::int64_t utc);

  std::vector<std::int64_t> changes_;  // instants of the changes, ascending
  std::vector<int> offsets_;           // the offset from each change on
  int before_ = 0;                     // before the first change
  std::optional<Rule> rule_;           // after the last change (or throughout, without any)
};

}  // namespace shotdater
