// The format settings from the items of a Windows locale, and from the user's regional
// settings under the Japanese locale the test runner sets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/date_parse.h"
#include "base/format.h"
#include "platform/format_settings.h"
#include "platform/win32/format_settings_win32.h"
#include "win32_test_support.h"

namespace shotdater {
namespace {

using Order = TFormatSettings::DateOrder;

struct LocaleCase {
  const char* locale;
  // In order: date pattern, date separator, time separator, then "1" or "0" for a leading zero on
  // the hour, a 24-hour clock and a day-half marker before the time, then the two marker texts.
  TLocaleTimeItems items;
  Order order;
  bool monthZero;
  bool dayZero;
  // The year has four digits and the month is a number whatever the pattern says: "dd/MM/yy" still
  // gives 05/03/2008, and "MMM" gives 03.
  const char* rendered;  // 2008-03-05 09:07:08 under the settings
};

TEST(FormatSettingsFromLocaleItems, FollowsTheRegionalItems) {
  // The order comes from the pattern's unquoted letters: the d in 'd.' must not put the day first,
  // nor may "ddd", a weekday, count as the day. With no items at all, month-day-year, "/" and ":"
  // are expected.
  const std::vector<LocaleCase> cases{
      {"ja-JP",
       {"yyyy/MM/dd", "/", ":", "0", "1", "0", "午前", "午後"},
       Order::kYearMonthDay,
       true,
       true,
       "2008/03/05 9:07:08"},
      {"ja-JP under Wine",
       {"yyyy/M/d", "/", ":", "0", "1", "0", "午前", "午後"},
       Order::kYearMonthDay,
       false,
       false,
       "2008/3/5 9:07:08"},
      {"en-US",
       {"M/d/yyyy", "/", ":", "0", "0", "0", "AM", "PM"},
       Order::kMonthDayYear,
       false,
       false,
       "3/5/2008 9:07:08 AM"},
      {"de-DE",
       {"dd.MM.yyyy", ".", ":", "1", "1", "0", "", ""},
       Order::kDayMonthYear,
       true,
       true,
       "05.03.2008 09:07:08"},
      {"ko-KR",
       {"yyyy-MM-dd", "-", ":", "0", "0", "1", "오전", "오후"},
       Order::kYearMonthDay,
       true,
       true,
       "2008-03-05 오전 9:07:08"},
      {"two-digit years",
       {"dd/MM/yy", "/", ":", "1", "1", "0", "", ""},
       Order::kDayMonthYear,
       true,
       true,
       "05/03/2008 09:07:08"},
      {"quoted text",
       {"'d.' yyyy'年'M'月'd'日'", "/", ":", "0", "1", "0", "", ""},
       Order::kYearMonthDay,
       false,
       false,
       "2008/3/5 9:07:08"},
      {"weekday first",
       {"ddd dd MMM yyyy", " ", ".", "0", "1", "0", "", ""},
       Order::kDayMonthYear,
       true,
       true,
       "05 03 2008 9.07.08"},
      {"empty items", {}, Order::kMonthDayYear, false, false, "3/5/2008 9:07:08"},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.locale);
    const TFormatSettings fs = FormatSettingsFromLocaleItems(c.items);
    EXPECT_EQ(fs.dateOrder, c.order);
    EXPECT_EQ(fs.monthLeadingZero, c.monthZero);
    EXPECT_EQ(fs.dayLeadingZero, c.dayZero);
    // Month, day and hour are single digits, so a leading zero shows in the text. Nine in the
    // morning reads alike on both clocks, so here only the marker tells a 12-hour clock from a
    // 24-hour one.
    EXPECT_EQ(DateTimeToStr({2008, 3, 5, 9, 7, 8}, fs), c.rendered);
  }
}

TEST(LoadFormatSettings, TakesTheJapaneseRegionalSettings) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  // The result is not checked: the buffer starts zeroed, so a call that writes nothing leaves an
  // empty name, and the test is skipped.
  GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
  if (std::wstring(name) != L"ja-JP") {
    GTEST_SKIP() << "needs Japanese regional settings (ctest --preset windows sets them)";
  }
  const TFormatSettings fs = LoadFormatSettings();
  // The leading zeros of month and day are not checked, since the Japanese pattern may be
  // yyyy/MM/dd or, under Wine, yyyy/M/d.
  EXPECT_EQ(fs.dateOrder, Order::kYearMonthDay);
  EXPECT_EQ(fs.dateSeparator, "/");
  EXPECT_EQ(fs.timeSeparator, ":");
  EXPECT_FALSE(fs.twelveHourClock);
  EXPECT_EQ(fs.amText, "午前");
  EXPECT_EQ(fs.pmText, "午後");
  // The texts the readers produce read back as they stand, whatever the leading zeros.
  TDateTime shot;
  // Month, day and hour have two digits here, so the text is the same with or without leading
  // zeros; the hour 17 would show a 12-hour clock.
  ASSERT_TRUE(TryStrToDateTime("2008/10/30 17:03:40", shot));
  EXPECT_EQ(DateTimeToStr(shot, fs), "2008/10/30 17:03:40");
}

}  // namespace
}  // namespace shotdater
