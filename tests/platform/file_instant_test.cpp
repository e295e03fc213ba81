// The local time of a last-write time as the file system keeps it, and back, to the second
// (years 1980 to 2107): the offset of the moment itself, summer or winter. And what a time read
// back may be: the one asked, or that cut to FAT's two-second steps.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "base/calendar.h"
#include "platform/file_instant.h"
#include "platform/local_time.h"
#include "support/file_times.h"
#include "support/scoped_env.h"
#include "support/show_datetime.h"

namespace shotdater {
namespace {

using test::Show;
using test::UtcSeconds;

TEST(LocalTimeOfInstant, CutsTheFractionOnlyAndFailsOutsideItsYears) {
  // The expected local times hold for this zone alone: Berlin is one hour ahead of UTC in winter
  // and two in summer, so a machine set to another zone must not decide the outcome.
  test::ScopedTimeZone zone("Europe/Berlin");
  struct Case {
    const char* name;
    FileInstant instant;
    TDateTime expected;  // the year 0 for none
  };
  // The year is judged after conversion, not in UTC: 2107-12-31 23:00:00 UTC is already 2108-01-01
  // 00:00:00 in Berlin and is refused. The far-future row, 2^60 seconds, lies billions of years
  // past what a 32-bit year can hold, so it must fail rather than wrap round to a plausible date.
  const std::array<Case, 8> cases{{
      {"odd second with a fraction",
       {UtcSeconds(2008, 10, 30, 16, 3, 41), 999'999'999},
       {2008, 10, 30, 17, 3, 41}},
      {"summer", {UtcSeconds(2008, 7, 15, 10, 34, 57), 0}, {2008, 7, 15, 12, 34, 57}},
      // Still 1979 in UTC, already 1980 in Berlin.
      {"1980 locally", {UtcSeconds(1979, 12, 31, 23, 30, 1), 0}, {1980, 1, 1, 0, 30, 1}},
      {"1979 locally", {UtcSeconds(1979, 12, 31, 22, 59, 59), 0}, {0, 0, 0, 0, 0, 0}},
      {"1975", {UtcSeconds(1975, 6, 1, 12, 0, 0), 0}, {0, 0, 0, 0, 0, 0}},
      {"2108 locally", {UtcSeconds(2107, 12, 31, 23, 0, 0), 0}, {0, 0, 0, 0, 0, 0}},
      {"before 1970", {-1'000'000'000, 0}, {0, 0, 0, 0, 0, 0}},
      {"far future", {INT64_C(1) << 60, 0}, {0, 0, 0, 0, 0, 0}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDateTime local{};
    const bool converted = LocalTimeOfInstant(c.instant, local);
    // A year of 0 in the row stands for a refusal, so the same field gives both the expected
    // result and the expected time.
    EXPECT_EQ(converted, c.expected.year != 0);
    if (converted) {
      EXPECT_EQ(local, c.expected) << Show(local);
    }
  }
}

TEST(InstantOfLocalTime, UsesTheOffsetOfThatMomentAndComesBackWhole) {
  test::ScopedTimeZone zone("Europe/Berlin");
  struct Case {
    const char* name;
    TDateTime local;
    int utcOffsetSeconds;
  };
  // Summer time ended on 2008-10-26 at 03:00, when clocks went back to 02:00. The third row is the
  // last second before the hour that occurs twice, so each local time here has exactly one
  // instant.
  const std::array<Case, 4> cases{{
      {"summer", {2008, 7, 15, 12, 34, 57}, 2 * 3600},
      {"winter", {2008, 1, 15, 12, 34, 56}, 3600},
      {"last summer day", {2008, 10, 26, 1, 59, 59}, 2 * 3600},
      {"first winter day", {2008, 10, 27, 0, 0, 0}, 3600},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileInstant instant;
    ASSERT_TRUE(InstantOfLocalTime(c.local, instant));
    // The local fields are first counted as if they were UTC, then the offset is taken off:
    // 12:34:57 in July less 7200 seconds is 10:34:57 UTC. The fraction must be zero, as a local
    // time carries whole seconds.
    EXPECT_EQ(instant, (FileInstant{UtcSeconds(c.local.year, c.local.month, c.local.day,
                                               c.local.hour, c.local.minute, c.local.second) -
                                        c.utcOffsetSeconds,
                                    0}));
    TDateTime local{};
    ASSERT_TRUE(LocalTimeOfInstant(instant, local));
    EXPECT_EQ(local, c.local);
  }
}

TEST(InstantOfLocalTime, RefusesTimesOutsideItsYears) {
  test::ScopedTimeZone zone("Europe/Berlin");
  // The first two rows miss the accepted range by one second at either end; the accepted ends
  // themselves are tried after the loop.
  const std::array<TDateTime, 5> cases{{
      {1979, 12, 31, 23, 59, 59},
      {2108, 1, 1, 0, 0, 0},
      {1899, 12, 30, 10, 0, 0},
      {1, 1, 1, 0, 0, 0},
      {9999, 12, 31, 23, 59, 59},
  }};
  for (const TDateTime& value : cases) {
    FileInstant instant{7, 7};
    EXPECT_FALSE(InstantOfLocalTime(value, instant)) << Show(value);
  }
  FileInstant first;
  FileInstant last;
  EXPECT_TRUE(InstantOfLocalTime({1980, 1, 1, 0, 0, 0}, first));
  // The end of 2107 is more than 2^32 seconds after 1970, so this also fails if the seconds pass
  // through a 32-bit count.
  EXPECT_TRUE(InstantOfLocalTime({2107, 12, 31, 23, 59, 59}, last));
}

// File systems with two-second times (FAT, exFAT's write time) keep the asked time cut to the
// even second; nothing else counts as kept.
TEST(KeptAsAsked, TakesTheTimeAskedOrItsEvenSecondAndNothingElse) {
  // Minutes are whole multiples of 60 seconds, so the count since 1970 is odd just when the
  // seconds field is: 57 here, and 58 for the even one.
  const std::int64_t odd = UtcSeconds(2008, 10, 30, 11, 34, 57);
  const std::int64_t even = odd + 1;
  struct Case {
    const char* name;
    FileInstant asked;
    FileInstant stored;
    bool kept;
  };
  // With 57 asked, 57 and 56 count as kept, but 58 and 54 do not, though both are even: the cut
  // goes down, and by one second at most. An even second has nothing to cut, so 57 for 58 is
  // refused, and a stored fraction is refused even on the right second.
  const std::array<Case, 10> cases{{
      {"odd, exactly", {odd, 0}, {odd, 0}, true},
      {"odd, cut to the even second (FAT)", {odd, 0}, {odd - 1, 0}, true},
      {"odd, rounded up", {odd, 0}, {odd + 1, 0}, false},
      {"odd, cut two seconds", {odd, 0}, {odd - 3, 0}, false},
      {"odd, a fraction added", {odd, 0}, {odd, 500'000'000}, false},
      {"odd, cut with a fraction left", {odd, 0}, {odd - 1, 10'000'000}, false},
      {"even, exactly", {even, 0}, {even, 0}, true},
      {"even, one second less", {even, 0}, {even - 1, 0}, false},
      {"even, whole minutes", {even, 0}, {even - even % 60, 0}, false},
      {"clamped to 2038", {UtcSeconds(2040, 6, 1, 10, 0, 1), 0}, {0x7FFFFFFF, 0}, false},
  }};
  for (const Case& c : cases) EXPECT_EQ(KeptAsAsked(c.asked, c.stored), c.kept) << c.name;
}

}  // namespace
}  // namespace shotdater
