/*
 * Checks how a date and time becomes text under different regional settings, and how the
 * program-wide settings are replaced. Small builders start from the default TFormatSettings and
 * change only the fields in which a style differs; the table tests pass the result to
 * DateTimeToStr explicitly. The last two tests call it without settings, so it reads the shared
 * ones. These tests must put back what they found, because later tests in the same process see the
 * same state.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/calendar.h"
#include "base/format.h"

namespace shotdater {
namespace {

using DateOrder = TFormatSettings::DateOrder;

// The defaults themselves: year first, slashes, zeros before month and day but not before the
// hour, 24-hour clock. 2008-01-05 07:03:04 reads "2008/01/05 7:03:04".
TFormatSettings Japanese() {
  return TFormatSettings{};
}

// Keeps the default slash and the default marker texts behind the time. Hour 0 shows as 12 AM and
// hour 13 as 1 PM.
TFormatSettings UnitedStates() {
  TFormatSettings fs;
  fs.dateOrder = DateOrder::kMonthDayYear;
  fs.monthLeadingZero = false;
  fs.dayLeadingZero = false;
  fs.twelveHourClock = true;
  return fs;
}

TFormatSettings German() {
  TFormatSettings fs;
  fs.dateOrder = DateOrder::kDayMonthYear;
  fs.dateSeparator = ".";
  fs.hourLeadingZero = true;
  return fs;
}

// The marker goes between date and time, and the hour zero applies to the 12-hour value: 13:03:04
// gives "下午 01:03:04".
TFormatSettings MarkerFirst() {
  TFormatSettings fs;
  fs.twelveHourClock = true;
  fs.hourLeadingZero = true;
  fs.markerBeforeTime = true;
  fs.amText = "上午";
  fs.pmText = "下午";
  return fs;
}

TFormatSettings Finnish() {
  TFormatSettings fs;
  fs.dateOrder = DateOrder::kDayMonthYear;
  fs.dateSeparator = ".";
  fs.dayLeadingZero = false;
  fs.monthLeadingZero = false;
  fs.timeSeparator = ".";
  return fs;
}

struct RenderCase {
  const char* settingsName;
  TFormatSettings settings;
  TDateTime value;
  const char* expected;
};

TEST(DateTimeToStr, RendersUnderTheSettings) {
  // The rows fix which parts appear. Midnight drops the time when a date is shown, while
  // 1899-12-30 and the earlier days listed drop the date. 1899-12-30 at midnight still gives
  // "0:00:00", so the text is not empty, and 1899-12-31 is the first day shown as a date.
  const std::array<RenderCase, 26> cases{{
      {"Japanese", Japanese(), {2008, 10, 30, 17, 3, 40}, "2008/10/30 17:03:40"},
      {"Japanese", Japanese(), {2008, 1, 5, 7, 3, 4}, "2008/01/05 7:03:04"},
      {"Japanese", Japanese(), {2008, 1, 5, 0, 0, 0}, "2008/01/05"},
      {"Japanese", Japanese(), {2008, 1, 5, 0, 0, 1}, "2008/01/05 0:00:01"},
      {"Japanese", Japanese(), {9999, 12, 31, 23, 59, 59}, "9999/12/31 23:59:59"},
      {"Japanese", Japanese(), {1899, 12, 30, 10, 0, 0}, "10:00:00"},
      {"Japanese", Japanese(), {1899, 12, 30, 0, 0, 0}, "0:00:00"},
      {"Japanese", Japanese(), {1899, 12, 29, 23, 59, 59}, "23:59:59"},
      {"Japanese", Japanese(), {1, 1, 1, 8, 0, 0}, "8:00:00"},
      {"Japanese", Japanese(), {1899, 12, 31, 0, 0, 0}, "1899/12/31"},
      {"Japanese", Japanese(), {1899, 12, 31, 0, 0, 2}, "1899/12/31 0:00:02"},
      {"US", UnitedStates(), {2008, 1, 5, 0, 3, 4}, "1/5/2008 12:03:04 AM"},
      {"US", UnitedStates(), {2008, 1, 5, 11, 59, 59}, "1/5/2008 11:59:59 AM"},
      {"US", UnitedStates(), {2008, 1, 5, 12, 0, 1}, "1/5/2008 12:00:01 PM"},
      {"US", UnitedStates(), {2008, 12, 25, 13, 5, 6}, "12/25/2008 1:05:06 PM"},
      {"US", UnitedStates(), {2008, 12, 25, 23, 0, 0}, "12/25/2008 11:00:00 PM"},
      {"US", UnitedStates(), {2008, 12, 25, 0, 0, 0}, "12/25/2008"},
      {"US", UnitedStates(), {1899, 12, 30, 15, 0, 0}, "3:00:00 PM"},
      {"German", German(), {2008, 1, 5, 7, 3, 4}, "05.01.2008 07:03:04"},
      {"German", German(), {2008, 11, 25, 17, 13, 14}, "25.11.2008 17:13:14"},
      {"German", German(), {2008, 11, 25, 0, 0, 0}, "25.11.2008"},
      {"marker first", MarkerFirst(), {2008, 1, 5, 13, 3, 4}, "2008/01/05 下午 01:03:04"},
      {"marker first", MarkerFirst(), {2008, 1, 5, 0, 30, 0}, "2008/01/05 上午 12:30:00"},
      {"marker first", MarkerFirst(), {1899, 12, 30, 9, 0, 0}, "上午 09:00:00"},
      {"Finnish", Finnish(), {2008, 1, 5, 7, 3, 4}, "5.1.2008 7.03.04"},
      {"Finnish", Finnish(), {2008, 10, 30, 17, 3, 40}, "30.10.2008 17.03.40"},
  }};
  for (const RenderCase& c : cases) {
    // Many rows share a settings name, so the expected text is added to tell which one failed.
    SCOPED_TRACE(std::string(c.settingsName) + " " + c.expected);
    EXPECT_EQ(DateTimeToStr(c.value, c.settings), c.expected);
  }
}

TEST(DateTimeToStr, DateAndTimeTextsStandAlone) {
  EXPECT_EQ(DateTimeToStr({2008, 1, 5, 0, 0, 0}, UnitedStates()), "1/5/2008");
  EXPECT_EQ(DateTimeToStr({1899, 12, 30, 0, 0, 0}, UnitedStates()), "12:00:00 AM");
  EXPECT_EQ(DateTimeToStr({1899, 12, 30, 0, 0, 0}, German()), "00:00:00");
  EXPECT_EQ(DateTimeToStr({1899, 12, 31, 0, 0, 0}, Japanese()), "1899/12/31");
  EXPECT_EQ(DateTimeToStr({1899, 12, 31, 0, 0, 0}, German()), "31.12.1899");
}

TEST(FormatSettings, StartsYearFirstAndCanBeReplaced) {
  // A copy, not a reference, so it keeps the old values after the shared settings change.
  const TFormatSettings saved = FormatSettings();
  // Until the program loads the user's settings (no other test leaves its settings behind).
  EXPECT_EQ(DateTimeToStr({2008, 10, 30, 7, 3, 40}), "2008/10/30 7:03:40");
  SetFormatSettings(German());
  EXPECT_EQ(DateTimeToStr({2008, 10, 30, 7, 3, 40}), "30.10.2008 07:03:40");
  EXPECT_EQ(FormatSettings().dateSeparator, ".");
  // The checks above are EXPECT rather than ASSERT, so a failed one does not return early and skip
  // this restore.
  SetFormatSettings(saved);
}

// While photos are treated on other threads the settings stay as they are; a change asked for
// meanwhile, the latest one, comes when the last hold ends.
TEST(FormatSettings, AChangeDuringAHoldWaitsForItsEnd) {
  const TFormatSettings saved = FormatSettings();
  {
    const FormatSettingsHold outer;
    {
      // A nested hold, to show that holds are counted: the end of this one must not let the change
      // through.
      const FormatSettingsHold inner;
      SetFormatSettings(UnitedStates());
      // Replaces the waiting United States settings, which must never come into effect.
      SetFormatSettings(German());
      EXPECT_EQ(DateTimeToStr({2008, 10, 30, 7, 3, 40}), "2008/10/30 7:03:40");
    }
    // The inner hold is gone but the outer one lasts, so the slash of the old settings is still in
    // use.
    EXPECT_EQ(FormatSettings().dateSeparator, "/");
  }
  // Had the first request won, this would read "10/30/2008 7:03:40 AM".
  EXPECT_EQ(DateTimeToStr({2008, 10, 30, 7, 3, 40}), "30.10.2008 07:03:40");
  // No hold is left at this point, so the restore takes effect at once, as the next line confirms.
  SetFormatSettings(saved);
  EXPECT_EQ(FormatSettings().dateSeparator, "/");
}

}  // namespace
}  // namespace shotdater
