// The time zone that TZ names, checked as the C library would read it: a zone without its data
// is told, since the library would take UTC for it in silence.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/local_time.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

TEST(UnloadableTimeZone, NamesAZoneWhoseDataCannotBeRead) {
  test::TempFolder zones;
  zones.Write("Asia/Tokyo", std::string("TZif2 and the rest of the zone"));
  zones.Write("Asia/Broken", std::string("not zone data"));
  zones.MakeFolder("Asia/Folder");
  const test::ScopedEnvVar zoneFolder("TZDIR", zones.Path().c_str());
  const std::string absolute = zones / "Asia/Tokyo";
  const std::string absoluteMissing = zones / "Asia/Osaka";
  struct Case {
    const char* tz;  // nullptr: unset
    std::string unloadable;
  };
  const std::array<Case, 16> cases{{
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
      {"Asia/Folder", "Asia/Folder"},
      {absoluteMissing.c_str(), absoluteMissing},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz == nullptr ? "(unset)" : c.tz);
    const test::ScopedEnvVar tz("TZ", c.tz);
    EXPECT_EQ(UnloadableTimeZone(), c.unloadable);
  }
}

// Without TZDIR the zones are looked for where the system keeps them.
TEST(UnloadableTimeZone, LooksInTheSystemsZoneFolder) {
  const test::ScopedEnvVar zoneFolder("TZDIR", nullptr);
  const test::ScopedEnvVar tz("TZ", "Asia/Nowhere");
  EXPECT_EQ(UnloadableTimeZone(), "Asia/Nowhere");
}

}  // namespace
}  // namespace shotdater
