// The file date (local time, two-second steps, 1980 to 2107) of a last-write time as the file
// system keeps it, and back: the offset of the moment itself, summer or winter.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/exception.h"
#include "platform/local_time.h"
#include "support/file_times.h"
#include "support/scoped_env.h"

namespace shotdater {
namespace {

using test::UtcSeconds;

TEST(FileDateOfInstant, CutsToEvenSecondsAndFailsOutsideItsYears) {
  test::ScopedTimeZone zone("Europe/Berlin");
  struct Case {
    const char* name;
    FileInstant instant;
    FileDate expected;
  };
  const std::array<Case, 8> cases{{
      {"odd second with a fraction",
       {UtcSeconds(2008, 10, 30, 16, 3, 41), 999'999'999},
       DateTimeToFileDate({2008, 10, 30, 17, 3, 40})},
      {"summer",
       {UtcSeconds(2008, 7, 15, 10, 34, 56), 0},
       DateTimeToFileDate({2008, 7, 15, 12, 34, 56})},
      // Still 1979 in UTC, already 1980 in Berlin.
      {"1980 locally",
       {UtcSeconds(1979, 12, 31, 23, 30, 0), 0},
       DateTimeToFileDate({1980, 1, 1, 0, 30, 0})},
      {"1979 locally", {UtcSeconds(1979, 12, 31, 22, 59, 59), 0}, kFileDateReadFailed},
      {"1975", {UtcSeconds(1975, 6, 1, 12, 0, 0), 0}, kFileDateReadFailed},
      {"2108 locally", {UtcSeconds(2107, 12, 31, 23, 0, 0), 0}, kFileDateReadFailed},
      {"before 1970", {-1'000'000'000, 0}, kFileDateReadFailed},
      {"far future", {INT64_C(1) << 60, 0}, kFileDateReadFailed},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(FileDateOfInstant(c.instant), c.expected) << c.name;
  }
}

TEST(InstantOfFileDate, UsesTheOffsetOfThatMomentAndComesBackWhole) {
  test::ScopedTimeZone zone("Europe/Berlin");
  struct Case {
    const char* name;
    TDateTime local;
    int utcOffsetSeconds;
  };
  const std::array<Case, 4> cases{{
      {"summer", {2008, 7, 15, 12, 34, 56}, 2 * 3600},
      {"winter", {2008, 1, 15, 12, 34, 56}, 3600},
      {"last summer day", {2008, 10, 26, 1, 59, 58}, 2 * 3600},
      {"first winter day", {2008, 10, 27, 0, 0, 0}, 3600},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileDate fileDate = DateTimeToFileDate(c.local);
    const FileInstant instant = InstantOfFileDate(fileDate);
    EXPECT_EQ(instant, (FileInstant{UtcSeconds(c.local.year, c.local.month, c.local.day,
                                               c.local.hour, c.local.minute, c.local.second) -
                                        c.utcOffsetSeconds,
                                    0}));
    EXPECT_EQ(FileDateOfInstant(instant), fileDate);
  }
}

TEST(InstantOfFileDate, RefusesWhatIsNoFileDate) {
  // 2008-02-30 and 2008-01-01 24:00 have the layout of a file date but are no date-times.
  for (const FileDate bad :
       {kNoFileDate, kFileDateReadFailed, FileDate{0x385E0000}, FileDate{0x3821C000}}) {
    EXPECT_THROW(InstantOfFileDate(bad), EConvertError) << bad;
  }
}

}  // namespace
}  // namespace shotdater
