// Local time and UTC on both systems: the offset in force at the moment converted, and one rule
// for a time that the clock shows twice or never, whatever was converted before.

#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/calendar.h"
#include "support/file_times.h"
#include "support/scoped_env.h"
#include "support/show_datetime.h"
#include "support/system_files.h"

namespace shotdater {
namespace {

// Puts a test into a time zone. On POSIX any zone, through TZ. A Windows process runs in the
// zone it was started in: the test runner names it in SHOTDATER_TEST_TZ (and under Wine starts
// the process with that TZ), and only that zone's rows run there.
class InZone {
 public:
  explicit InZone(const std::string& zone) {
#ifdef _WIN32
    const char* pinned = std::getenv("SHOTDATER_TEST_TZ");
    ok_ = pinned != nullptr && zone == pinned;
#else
    tz_.emplace(zone.c_str());
    ok_ = true;
#endif
    ResetTimeZoneCache();
  }
  bool Ok() const {
    return ok_;
  }

 private:
  std::optional<test::ScopedTimeZone> tz_;
  bool ok_ = false;
};

UnixSeconds Utc(const TDateTime& t) {
  return test::UtcSeconds(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

struct ZoneCase {
  const char* zone;
  const char* why;
  TDateTime local;  // the time read
  TDateTime utc;    // the instant it stands for
  TDateTime shown;  // that instant on the zone's clock
  // Whether the Windows build is tested with the row: the zone data of Wine, which runs the
  // tests, has no Lord Howe (whose summer time is half an hour) and moves Samoa's change of 2011
  // to the turn of the year.
  bool onWindows;
};

// A time shown twice is the earlier instant, a time never shown is read on the clock of before
// the change: the offset in force just before the change, in both cases.
constexpr std::array<ZoneCase, 29> kZoneCases{{
    {"Europe/Berlin", "summer", {2021, 7, 15, 12, 0, 0}, {2021, 7, 15, 10, 0, 0}, {}, true},
    {"Europe/Berlin", "winter", {2021, 1, 15, 12, 0, 0}, {2021, 1, 15, 11, 0, 0}, {}, true},
    {"Europe/Berlin",
     "a photo of 2008",
     {2008, 10, 30, 17, 3, 40},
     {2008, 10, 30, 16, 3, 40},
     {},
     true},
    {"Europe/Berlin",
     "already 1980 there",
     {1980, 1, 1, 0, 30, 0},
     {1979, 12, 31, 23, 30, 0},
     {},
     true},
    {"Europe/Berlin",
     "last winter second",
     {2021, 3, 28, 1, 59, 59},
     {2021, 3, 28, 0, 59, 59},
     {},
     true},
    {"Europe/Berlin",
     "skipped",
     {2021, 3, 28, 2, 30, 0},
     {2021, 3, 28, 1, 30, 0},
     {2021, 3, 28, 3, 30, 0},
     true},
    {"Europe/Berlin",
     "first summer second",
     {2021, 3, 28, 3, 0, 0},
     {2021, 3, 28, 1, 0, 0},
     {},
     true},
    {"Europe/Berlin", "shown twice", {2021, 10, 31, 2, 30, 0}, {2021, 10, 31, 0, 30, 0}, {}, true},
    {"Europe/Berlin",
     "after the repeated hour",
     {2021, 10, 31, 3, 0, 0},
     {2021, 10, 31, 2, 0, 0},
     {},
     true},
    {"America/New_York", "summer", {2021, 7, 15, 12, 0, 0}, {2021, 7, 15, 16, 0, 0}, {}, true},
    {"America/New_York", "winter", {2021, 1, 15, 12, 0, 0}, {2021, 1, 15, 17, 0, 0}, {}, true},
    {"America/New_York",
     "skipped",
     {2021, 3, 14, 2, 30, 0},
     {2021, 3, 14, 7, 30, 0},
     {2021, 3, 14, 3, 30, 0},
     true},
    {"America/New_York", "shown twice", {2021, 11, 7, 1, 30, 0}, {2021, 11, 7, 5, 30, 0}, {}, true},
    // The dates of 2006, before the United States moved them: that year's own rules.
    {"America/New_York",
     "winter by the rules of 2006",
     {2006, 3, 20, 12, 0, 0},
     {2006, 3, 20, 17, 0, 0},
     {},
     true},
    {"America/New_York",
     "skipped in 2006",
     {2006, 4, 2, 2, 30, 0},
     {2006, 4, 2, 7, 30, 0},
     {2006, 4, 2, 3, 30, 0},
     true},
    {"America/New_York",
     "shown twice in 2006",
     {2006, 10, 29, 1, 30, 0},
     {2006, 10, 29, 5, 30, 0},
     {},
     true},
    {"America/New_York",
     "winter again in 2006",
     {2006, 10, 31, 12, 0, 0},
     {2006, 10, 31, 17, 0, 0},
     {},
     true},
    {"Australia/Lord_Howe", "summer", {2021, 1, 15, 12, 0, 0}, {2021, 1, 15, 1, 0, 0}, {}, false},
    {"Australia/Lord_Howe", "winter", {2021, 7, 15, 12, 0, 0}, {2021, 7, 15, 1, 30, 0}, {}, false},
    {"Australia/Lord_Howe",
     "shown twice",
     {2021, 4, 4, 1, 45, 0},
     {2021, 4, 3, 14, 45, 0},
     {},
     false},
    {"Australia/Lord_Howe",
     "skipped",
     {2021, 10, 3, 2, 15, 0},
     {2021, 10, 2, 15, 45, 0},
     {2021, 10, 3, 2, 45, 0},
     false},
    {"Pacific/Apia",
     "the day before the skipped day",
     {2011, 12, 29, 12, 0, 0},
     {2011, 12, 29, 22, 0, 0},
     {},
     false},
    {"Pacific/Apia",
     "the skipped day",
     {2011, 12, 30, 12, 0, 0},
     {2011, 12, 30, 22, 0, 0},
     {2011, 12, 31, 12, 0, 0},
     false},
    {"Pacific/Apia",
     "the day after the skipped day",
     {2011, 12, 31, 12, 0, 0},
     {2011, 12, 30, 22, 0, 0},
     {},
     false},
    {"Pacific/Apia",
     "skipped into summer",
     {2011, 9, 24, 3, 30, 0},
     {2011, 9, 24, 14, 30, 0},
     {2011, 9, 24, 4, 30, 0},
     false},
    {"Pacific/Apia", "shown twice", {2012, 4, 1, 3, 30, 0}, {2012, 3, 31, 13, 30, 0}, {}, false},
    {"Pacific/Apia", "winter", {2021, 7, 15, 12, 0, 0}, {2021, 7, 14, 23, 0, 0}, {}, false},
    {"Pacific/Apia", "summer of old", {2012, 1, 15, 12, 0, 0}, {2012, 1, 14, 22, 0, 0}, {}, false},
    {"Pacific/Apia",
     "before the dateline moved",
     {2011, 1, 15, 12, 0, 0},
     {2011, 1, 15, 22, 0, 0},
     {},
     false},
}};

bool Runs(const ZoneCase& c) {
  return c.onWindows || !test::kOnWindows;
}

// A summer and a winter photo converted before, both ways, or a change of the zone reported.
void ConvertBefore(int what) {
  const TDateTime summer{2021, 7, 15, 12, 0, 0};
  const TDateTime winter{2021, 1, 15, 12, 0, 0};
  if (what == 2) {
    ResetTimeZoneCache();
    return;
  }
  const TDateTime& photo = what == 0 ? summer : winter;
  LocalToUtc(photo);
  UtcToLocal(Utc(photo));
}

TEST(LocalTime, EachTimeStandsForOneInstantWhateverCameBefore) {
  int ran = 0;
  for (const ZoneCase& c : kZoneCases) {
    if (!Runs(c)) continue;
    InZone zone(c.zone);
    if (!zone.Ok()) continue;
    SCOPED_TRACE(std::string(c.zone) + ", " + c.why + ": " + test::Show(c.local));
    ++ran;
    const TDateTime shown = c.shown == TDateTime{} ? c.local : c.shown;
    for (int before = 0; before < 3; ++before) {
      SCOPED_TRACE(before == 0   ? "after a summer photo"
                   : before == 1 ? "after a winter photo"
                                 : "after the zone was read again");
      ConvertBefore(before);
      EXPECT_EQ(LocalToUtc(c.local), Utc(c.utc));
      EXPECT_EQ(test::Show(UtcToLocal(Utc(c.utc))), test::Show(shown));
    }
  }
  if (ran == 0) GTEST_SKIP() << "no case for the time zone the test runner pinned";
}

// Every instant around each change reads back as the same clock time; only the later of two
// instants that the clock shows alike comes back as the earlier one.
TEST(LocalTime, ClockTimesOfInstantsRoundTrip) {
  int ran = 0;
  for (const ZoneCase& c : kZoneCases) {
    if (!Runs(c)) continue;
    InZone zone(c.zone);
    if (!zone.Ok()) continue;
    SCOPED_TRACE(std::string(c.zone) + ", around " + test::Show(c.utc) + " UTC");
    ++ran;
    for (UnixSeconds instant = Utc(c.utc) - 3 * 3600; instant <= Utc(c.utc) + 3 * 3600;
         instant += 15 * 60 + 1) {
      const TDateTime local = UtcToLocal(instant);
      const UnixSeconds back = LocalToUtc(local);
      EXPECT_EQ(test::Show(UtcToLocal(back)), test::Show(local)) << instant;
      EXPECT_TRUE(back == instant || (back < instant && instant - back <= 3600))
          << instant << " came back as " << back;
    }
  }
  if (ran == 0) GTEST_SKIP() << "no case for the time zone the test runner pinned";
}

}  // namespace
}  // namespace shotdater
