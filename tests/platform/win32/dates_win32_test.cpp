// File dates on Windows convert between UTC and local time with the offset in force at the
// moment converted. The cases are written for the Central European zone, which the test runner
// pins (TZ=Europe/Berlin under Wine); a Windows process cannot choose its zone for itself.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/files.h"
#include "support/file_times.h"
#include "support/temp_folder.h"
#include "win32_test_support.h"

namespace shotdater {
namespace {

using test::TempFolder;
using test::TicksOfUnixSeconds;

// Windows defines UTC as local time plus the bias in minutes, so -60 means one hour ahead of UTC,
// and the daylight bias adds another hour in summer. The months of the two changes tell this zone
// from others with the same offsets.
bool InCentralEuropeanZone() {
  TIME_ZONE_INFORMATION zone{};
  GetTimeZoneInformation(&zone);
  return zone.Bias == -60 && zone.DaylightBias == -60 && zone.DaylightDate.wMonth == 3 &&
         zone.StandardDate.wMonth == 10;
}

// Only tests whose expected values depend on the zone use this fixture; elsewhere they are
// skipped, not failed.
class ZoneDates : public testing::Test {
 protected:
  void SetUp() override {
    if (!InCentralEuropeanZone()) {
      GTEST_SKIP() << "needs the Central European time zone (ctest --preset windows pins it)";
    }
  }
  TempFolder temp;
};

struct ZoneCase {
  const char* name;
  TDateTime local;
  int utcOffsetHours;
};

TEST_F(ZoneDates, SetAndGetUseTheOffsetOfThatMoment) {
  // The cases stand close to both changes of 2008. On 30 March the clock goes from 02:00 to 03:00,
  // so 01:59:58 and 03:00:00 are two seconds apart but differ in offset. The seconds are even
  // because a DOS file date counts in steps of two.
  const std::array<ZoneCase, 6> cases{{
      {"summer", {2008, 7, 15, 12, 34, 56}, 2},
      {"winter", {2008, 1, 15, 12, 34, 56}, 1},
      {"last winter second", {2008, 3, 30, 1, 59, 58}, 1},
      {"first summer hour", {2008, 3, 30, 3, 0, 0}, 2},
      {"last summer day", {2008, 10, 26, 1, 59, 58}, 2},
      {"first winter day", {2008, 10, 27, 0, 0, 0}, 1},
  }};
  const std::string file = temp.Write("a.jpg", "contents");
  // The odd ticks beyond the whole second would be lost if the access time were rewritten from a
  // file date, so finding them again shows that it was left alone.
  const test::FileTimes before{TicksOfUnixSeconds(1'000'000'000) + 1234,
                               TicksOfUnixSeconds(1'100'000'000) + 5678, 0};
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test::SetTimes(file, before));
    ASSERT_EQ(FileSetDate(file, DateTimeToFileDate(c.local)), 0);

    const test::FileTimes after = test::TimesOf(file);
    // The local fields are first counted as if they were UTC, then the offset is taken off:
    // 12:34:56 in summer becomes 10:34:56 UTC.
    const std::int64_t expected = test::UtcSeconds(c.local.year, c.local.month, c.local.day,
                                                   c.local.hour, c.local.minute, c.local.second) -
                                  c.utcOffsetHours * 3600;
    EXPECT_EQ(after.write, TicksOfUnixSeconds(expected));
    // The creation time is not compared: Wine makes it up from the Unix times.
    EXPECT_EQ(after.access, before.access);

    const FileHandle handle = FileOpenReadWrite(file);
    ASSERT_NE(handle, kInvalidHandle);
    EXPECT_EQ(FileGetDate(handle), DateTimeToFileDate(c.local));
    FileClose(handle);
  }
  EXPECT_EQ(test::ReadAll(file), test::Bytes({'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
}

TEST_F(ZoneDates, GetCutsToEvenSecondsAndFailsOutsideItsYears) {
  struct Case {
    const char* name;
    std::int64_t utc;
    FileDate expected;
  };
  // The year limits apply to local time, because the DOS layout stores years from 1980 in seven
  // bits, up to 2107. The last case is one hour ahead in Berlin, thus 2108-01-01 00:00, and no
  // longer fits.
  const std::array<Case, 5> cases{{
      {"odd second", test::UtcSeconds(2008, 10, 30, 16, 3, 41),
       DateTimeToFileDate({2008, 10, 30, 17, 3, 40})},
      // Still 1979 in UTC, already 1980 in Berlin.
      {"1980 locally", test::UtcSeconds(1979, 12, 31, 23, 30, 0),
       DateTimeToFileDate({1980, 1, 1, 0, 30, 0})},
      {"1979 locally", test::UtcSeconds(1979, 12, 31, 22, 59, 59), kFileDateReadFailed},
      {"1975", test::UtcSeconds(1975, 6, 1, 12, 0, 0), kFileDateReadFailed},
      {"2108 locally", test::UtcSeconds(2107, 12, 31, 23, 0, 0), kFileDateReadFailed},
  }};
  const std::string file = temp.Write("a.jpg", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ticks are 100 ns, so this is one tick below the next second. Rounding up would turn 22:59:59
    // UTC into 1980 local time and make that case succeed.
    const std::int64_t write = TicksOfUnixSeconds(c.utc) + 9'999'999;  // just short of a second
    ASSERT_TRUE(test::SetTimes(file, {write, write, write}));
    const FileHandle handle = FileOpenReadWrite(file);
    ASSERT_NE(handle, kInvalidHandle);
    EXPECT_EQ(FileGetDate(handle), c.expected);
    FileClose(handle);
  }
}

// Needs no fixture, since nothing expected here depends on the zone.
TEST(FileDate, SetFailsForNoDateAndForMissingFiles) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  const std::int64_t old = TicksOfUnixSeconds(1'234'567'890);
  ASSERT_TRUE(test::SetTimes(file, {old, old, old}));
  // 2008-02-30 and 2008-01-01 24:00 have the DOS layout but are no date-times.
  for (const FileDate bad :
       {kNoFileDate, kFileDateReadFailed, FileDate{0x385E0000}, FileDate{0x3821C000}}) {
    // The upper half holds the date and the lower the time: 0x385E splits into year 28 after 1980,
    // month 2, day 30, and 0xC000 into hour 24.
    SCOPED_TRACE(bad);
    EXPECT_NE(FileSetDate(file, bad), 0);
  }
  EXPECT_EQ(test::TimesOf(file).write, old);
  const FileDate date = DateTimeToFileDate({2008, 1, 1, 0, 0, 0});
  // The result is the Win32 error code itself, which tells a missing file from a missing folder.
  EXPECT_EQ(FileSetDate(temp / "missing.jpg", date), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FileSetDate(temp / "missing/a.jpg", date), ERROR_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace shotdater
