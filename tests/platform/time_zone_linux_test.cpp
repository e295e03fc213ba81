// The time zone that TZ names, loaded once as the conversions use it: a zone whose data is
// missing, damaged or unreadable is told, since the C library would take UTC for it in silence;
// and the rules read from zone data give the offsets the C library gives, every year the
// program stamps and beyond the zone data's last change.

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>

#include "base/calendar.h"
#include "base/exception.h"
#include "base/faults.h"
#include "base/zone_rules.h"
#include "platform/local_time.h"
#include "platform/startup.h"
#include "platform/text_file.h"
#include "support/scoped_env.h"
#include "support/scoped_faults.h"
#include "support/scoped_startup.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

std::string SystemZoneData(const std::string& name) {
  std::string data;
  EXPECT_TRUE(ReadWholeFile("/usr/share/zoneinfo/" + name, data)) << name;
  return data;
}

TEST(LoadTimeZone, NamesAZoneWhoseDataCannotBeUsed) {
  test::TempFolder zones;
  const std::string tokyo = SystemZoneData("Asia/Tokyo");
  zones.Write("Asia/Tokyo", tokyo);
  zones.Write("Asia/Cut", tokyo.substr(0, tokyo.size() / 2));
  zones.Write("Asia/Broken", std::string("TZif2 and not the rest of the zone"));
  zones.MakeFolder("Asia/Folder");
  const test::ScopedEnvVar zoneFolder("TZDIR", zones.Path().c_str());
  const std::string absolute = zones / "Asia/Tokyo";
  const std::string absoluteMissing = zones / "Asia/Osaka";
  struct Case {
    const char* tz;  // nullptr: unset
    std::string unloadable;
  };
  const std::array<Case, 18> cases{{
      {nullptr, ""},
      {"", ""},
      {":", ""},
      {"JST-9", ""},
      {"<+09>-9", ""},
      {"CET-1CEST,M3.5.0,M10.5.0/3", ""},
      // The C library takes these for UTC without data, which is what they mean.
      {"UTC", ""},
      {"Etc/UTC", ""},
      {"Asia/Tokyo", ""},
      {":Asia/Tokyo", ""},
      {absolute.c_str(), ""},
      {"Asia/Osaka", "Asia/Osaka"},
      {":Japan", ":Japan"},
      {"Asia/Broken", "Asia/Broken"},
      {"Asia/Cut", "Asia/Cut"},
      {"Asia/Folder", "Asia/Folder"},
      {absoluteMissing.c_str(), absoluteMissing},
      // A rule that only looks like one at its start.
      {"JST-9JDT,M13.1.0,M10.5.0", "JST-9JDT,M13.1.0,M10.5.0"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz == nullptr ? "(unset)" : c.tz);
    const test::ScopedEnvVar tz("TZ", c.tz);
    EXPECT_EQ(LoadTimeZone(), c.unloadable);
  }
}

// Without TZDIR the zones are looked for where the system keeps them.
TEST(LoadTimeZone, LooksInTheSystemsZoneFolder) {
  const test::ScopedEnvVar zoneFolder("TZDIR", nullptr);
  const test::ScopedEnvVar tz("TZ", "Asia/Nowhere");
  EXPECT_EQ(LoadTimeZone(), "Asia/Nowhere");
}

// A read of the zone's data that fails (a failing disk, a file system gone away) makes the zone
// unusable, once and for all: the conversions never take UTC for Tokyo afterwards, since they
// use what the load read, not a read of their own.
TEST(LoadTimeZone, AFailedFirstReadIsToldAndNeverTakenForUtc) {
  const test::ScopedEnvVar zoneFolder("TZDIR", nullptr);
  const test::ScopedEnvVar tz("TZ", "Asia/Tokyo");
  {
    test::ScopedFaults faults(
        {test::FaultRule{FaultPoint::kZoneLoad, Fault::kIoError, "Asia/Tokyo", 0, -1, {}}});
    EXPECT_EQ(LoadTimeZone(), "Asia/Tokyo");
    EXPECT_EQ(faults.Calls(FaultPoint::kZoneLoad), 1);
  }
  EXPECT_EQ(LoadTimeZone(), "");
  test::ScopedFaults faults(
      {test::FaultRule{FaultPoint::kZoneLoad, Fault::kIoError, "", 0, -1, {}}});
  // Loaded: no conversion reads the zone again.
  EXPECT_EQ(LocalOffsetAt(1600000000), 9 * 3600);
  EXPECT_EQ(LocalToUtc(TDateTime{2008, 10, 30, 17, 3, 40}), 1225353820);
  EXPECT_EQ(faults.Calls(FaultPoint::kZoneLoad), 0);
}

// Start-up stops on such a zone, before any photo is looked at.
TEST(LoadTimeZone, StartUpStopsWhenTheFirstReadFails) {
  const test::ScopedStartUp restored;
  const test::ScopedEnvVar zoneFolder("TZDIR", nullptr);
  const test::ScopedEnvVar tz("TZ", "Europe/Berlin");
  test::ScopedFaults faults(
      {test::FaultRule{FaultPoint::kZoneLoad, Fault::kIoError, "", 0, -1, {}}});
  try {
    StartUp();
    ADD_FAILURE() << "StartUp accepted a zone it could not read";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "タイムゾーン「Europe/Berlin」のデータが読めません");
  }
}

// The offsets of zone data and of rules, against the C library's own reading of the same zone,
// every six hours and around each change, from 1979 to 2110: past the zone data's last change
// (2037 in data written out in full) the footer's rule takes over.
TEST(ZoneRules, GiveTheOffsetsTheCLibraryGives) {
  struct Case {
    const char* tz;
    bool fromData;
  };
  const std::array<Case, 12> cases{{
      {"Asia/Tokyo", true},
      {"Europe/Berlin", true},
      {"America/New_York", true},
      {"Australia/Sydney", true},     // summer across the turn of the year
      {"Australia/Lord_Howe", true},  // half an hour
      {"Pacific/Apia", true},         // a day skipped
      {"America/Sao_Paulo", true},
      {"Asia/Tehran", true},
      {"Europe/Dublin", true},  // "summer" in winter
      {"JST-9", false},
      {"CET-1CEST,M3.5.0,M10.5.0/3", false},
      {"<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", false},
  }};
  constexpr std::int64_t kFrom = 283996800;  // 1979-01-01
  constexpr std::int64_t kTo = 4417977600;   // 2110-01-01
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    const std::optional<ZoneRules> rules =
        c.fromData ? ZoneRules::FromZoneData(SystemZoneData(c.tz)) : ZoneRules::FromRule(c.tz);
    ASSERT_TRUE(rules.has_value());
    const test::ScopedTimeZone zone(c.tz);
    auto libraryOffset = [](std::int64_t utc) {
      const auto seconds = static_cast<time_t>(utc);
      struct tm local {};
      localtime_r(&seconds, &local);
      return static_cast<int>(local.tm_gmtoff);
    };
    int wrong = 0;
    int last = libraryOffset(kFrom);
    for (std::int64_t t = kFrom; t < kTo && wrong < 5; t += 6 * 3600) {
      const int offset = libraryOffset(t);
      if (offset != last) {
        // A change within the last six hours: both sides of it, to the second.
        std::int64_t low = t - 6 * 3600;
        std::int64_t high = t;
        while (high - low > 1) {
          const std::int64_t mid = low + (high - low) / 2;
          (libraryOffset(mid) == last ? low : high) = mid;
        }
        for (const std::int64_t at : {low, high}) {
          if (rules->OffsetAt(at) != libraryOffset(at)) {
            ++wrong;
            ADD_FAILURE() << "at " << at << ": " << rules->OffsetAt(at) << " against "
                          << libraryOffset(at);
          }
        }
        last = offset;
      }
      if (rules->OffsetAt(t) != offset) {
        ++wrong;
        ADD_FAILURE() << "at " << t << ": " << rules->OffsetAt(t) << " against " << offset;
      }
    }
  }
}

// What is not zone data or not a rule is refused, never read as UTC.
TEST(ZoneRules, RefuseWhatIsNotWhole) {
  const std::string berlin = SystemZoneData("Europe/Berlin");
  const std::array<std::string, 5> data{"", "TZif", berlin.substr(0, 60),
                                        berlin.substr(0, berlin.size() - 2),
                                        "TZif2" + std::string(100, '\0')};
  for (const std::string& bytes : data) {
    SCOPED_TRACE(bytes.size());
    EXPECT_FALSE(ZoneRules::FromZoneData(bytes).has_value());
  }
  for (const char* rule :
       {"", "J", "JST", "JST-", "JST-9JDT,", "JST-9JDT,M3.5.0", "JST-9JDT,M3.5.0,M10.6.0",
        "JST-9JDT,J0,J365", "JST-9JDT,M3.5.0,M10.5.0x"}) {
    SCOPED_TRACE(rule);
    EXPECT_FALSE(ZoneRules::FromRule(rule).has_value());
  }
}

}  // namespace
}  // namespace shotdater
