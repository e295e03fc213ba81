// Start-up: the user's date and time formats, and a time zone without its data.

#include "platform/startup.h"
#include "platform/format_settings.h"

#include <gtest/gtest.h>

#include "base/calendar.h"
#include "base/exception.h"
#include "base/format.h"
#include "support/scoped_env.h"
#include "support/scoped_startup.h"
#include "support/system_files.h"

namespace shotdater {
namespace {

TEST(StartUp, TakesTheUsersFormatsInPlaceOfWhatWasSetBefore) {
  const test::ScopedStartUp restored;
  TFormatSettings odd;
  odd.dateSeparator = "#";
  odd.timeSeparator = "_";
  odd.twelveHourClock = true;
  SetFormatSettings(odd);
  StartUp();
  const TDateTime shot{2008, 10, 30, 7, 3, 40};
  EXPECT_EQ(DateTimeToStr(shot), DateTimeToStr(shot, LoadFormatSettings()));
  EXPECT_NE(DateTimeToStr(shot), DateTimeToStr(shot, odd));
}

// Windows takes its zone from the system, never from TZ, and starts whatever TZ says.
TEST(StartUp, AZoneWithoutItsDataThrowsNamingIt) {
  const test::ScopedStartUp restored;
  const test::ScopedTimeZone zone("Asia/Nowhere");
  if (test::kOnWindows) {
    EXPECT_NO_THROW(StartUp());
    return;
  }
  try {
    StartUp();
    ADD_FAILURE() << "StartUp accepted a zone without its data";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "タイムゾーン「Asia/Nowhere」のデータが読めません");
  }
}

}  // namespace
}  // namespace shotdater
