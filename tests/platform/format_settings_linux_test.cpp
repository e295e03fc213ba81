/*
 * Checks how date and time settings are derived from a locale's strftime formats. Describe
 * flattens a TFormatSettings into one line of text, and the tables compare that line with the
 * expected one. One set of rows switches to a real locale and calls LoadFormatSettings, skipping
 * locales that are not installed; the other hands format strings straight to
 * FormatSettingsFromLangInfo and needs none installed. A further test follows the settings through
 * to a rendered date and time.
 */
#include "platform/linux/format_settings_linux.h"
#include "platform/format_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string>

#include "base/format.h"
#include "support/scoped_env.h"

namespace shotdater {
namespace {

// One line that names every setting, so that a table row shows all of them at once.
std::string Describe(const TFormatSettings& fs) {
  using DateOrder = TFormatSettings::DateOrder;
  // An order that is neither of the first two is shown as DMY.
  std::string text = fs.dateOrder == DateOrder::kYearMonthDay   ? "YMD"
                     : fs.dateOrder == DateOrder::kMonthDayYear ? "MDY"
                                                                : "DMY";
  // The brackets make a separator that is a space, or empty, visible in the text.
  text += " [" + fs.dateSeparator + "]";
  text += fs.monthLeadingZero ? " mm" : " m";
  text += fs.dayLeadingZero ? " dd" : " d";
  text += " | [" + fs.timeSeparator + "]";
  text += fs.twelveHourClock ? " 12h" : " 24h";
  text += fs.hourLeadingZero ? " hh" : " h";
  text += fs.markerBeforeTime ? " before " : " after ";
  text += fs.amText + " " + fs.pmText;
  return text;
}

struct LocaleCase {
  const char* locale;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LocaleCase; without it a failing row would be printed as raw bytes.
void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.locale;
}

class LoadFormatSettingsTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LoadFormatSettingsTest, FollowsTheTimeLocale) {
  // Must come before LoadFormatSettings and stay in scope until its result has been compared.
  test::ScopedLocale locale(GetParam().locale);
  if (!locale.Ok()) GTEST_SKIP() << GetParam().locale << " is not installed";
  EXPECT_EQ(Describe(LoadFormatSettings()), GetParam().expected);
}

// The C, POSIX and C.UTF-8 rows expect one fixed line with the year first, although the C locale's
// own date format, %m/%d/%y, puts the month first.
INSTANTIATE_TEST_SUITE_P(
    Locales, LoadFormatSettingsTest,
    testing::Values(LocaleCase{"C", "YMD [/] mm dd | [:] 24h h after AM PM"},
                    LocaleCase{"POSIX", "YMD [/] mm dd | [:] 24h h after AM PM"},
                    LocaleCase{"C.UTF-8", "YMD [/] mm dd | [:] 24h h after AM PM"},
                    LocaleCase{"en_US.UTF-8", "MDY [/] mm dd | [:] 12h hh after AM PM"},
                    LocaleCase{"de_DE.UTF-8", "DMY [.] mm dd | [:] 24h hh after AM PM"},
                    LocaleCase{"en_GB.UTF-8", "DMY [/] mm dd | [:] 24h hh after am pm"},
                    LocaleCase{"ja_JP.UTF-8", "YMD [/] mm dd | [:] 24h hh after 午前 午後"},
                    LocaleCase{"sv_SE.UTF-8", "YMD [-] mm dd | [:] 24h hh after AM PM"},
                    LocaleCase{"cs_CZ.UTF-8", "DMY [.] m d | [:] 24h hh after AM PM"},
                    LocaleCase{"bg_BG.UTF-8", "DMY [.] mm d | [:] 24h h after AM PM"},
                    LocaleCase{"fi_FI.UTF-8", "DMY [.] mm dd | [.] 24h hh after AM PM"},
                    LocaleCase{"ko_KR.UTF-8", "YMD [/] mm dd | [:] 24h hh after 오전 오후"},
                    LocaleCase{"zh_HK.UTF-8", "YMD [/] mm dd | [:] 12h hh before 上午 下午"},
                    LocaleCase{"aa_DJ.UTF-8", "DMY [.] mm dd | [:] 12h h after saaku carra"}),
    [](const testing::TestParamInfo<LocaleCase>& info) {
      // GoogleTest allows only letters, digits and underscores here, and names must be unique:
      // en_US.UTF-8 becomes en_US_UTF_8.
      std::string name = info.param.locale;
      for (char& c : name) {
        // isalnum is undefined for negative values, which a plain char may hold; hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(LoadFormatSettings, RendersTheLocalesDateTime) {
  test::ScopedLocale locale("de_DE.UTF-8");
  if (!locale.Ok()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  // Every field but the year has a single digit, so each leading zero is seen, and day 5 and month
  // 1 tell the order.
  EXPECT_EQ(DateTimeToStr({2008, 1, 5, 7, 3, 4}, LoadFormatSettings()), "05.01.2008 07:03:04");
}

struct FormatsCase {
  TLangInfoTimeFormats formats;
  const char* expected;
};

TEST(FormatSettingsFromLangInfo, ReadsTheStrftimeFormats) {
  // Flags decide the zeros: %-d and %e give "d", %0e gives "dd". Only some separators are taken
  // over: "." in "%-d.%-m.%Y" is, while ". " in "%d. %m. %Y" and the Japanese signs give way to
  // "/". Empty markers become AM and PM, and %P turns them to lower case. %r stands for the third
  // string, so "%p %l:%M:%S" puts the marker before the hour; if that string is empty or is %r
  // itself, the result is a 12-hour clock with the marker after.
  const std::array<FormatsCase, 15> cases{{
      {{"%D", "%T", "", "AM", "PM"}, "MDY [/] mm dd | [:] 24h hh after AM PM"},
      {{"%F", "%R", "", "AM", "PM"}, "YMD [-] mm dd | [:] 24h hh after AM PM"},
      {{"%-d.%-m.%Y", "%-H:%M:%S", "", "", ""}, "DMY [.] m d | [:] 24h h after AM PM"},
      {{"%e/%m/%y", "%k:%M", "", "", ""}, "DMY [/] mm d | [:] 24h h after AM PM"},
      {{"%0e/%_m/%y", "%0k:%M", "", "", ""}, "DMY [/] m dd | [:] 24h hh after AM PM"},
      {{"%A, %d %B, %Y", "%H:%M", "", "", ""}, "DMY [ ] mm dd | [:] 24h hh after AM PM"},
      {{"%b %d %Y", "%H:%M", "", "", ""}, "MDY [ ] mm dd | [:] 24h hh after AM PM"},
      {{"%d. %m. %Y", "kl. %H.%M %z", "", "", ""}, "DMY [/] mm dd | [.] 24h hh after AM PM"},
      {{"%Y%m%d", "%H%M%S", "", "", ""}, "YMD [/] mm dd | [:] 24h hh after AM PM"},
      {{"%Ey年%m月%d日", "%OH時%OM分", "", "", ""}, "YMD [/] mm dd | [:] 24h hh after AM PM"},
      {{"%m/%d/%Y", "%r", "%p %l:%M:%S", "a", "p"}, "MDY [/] mm dd | [:] 12h h before a p"},
      {{"%m/%d/%Y", "%r", "", "AM", "PM"}, "MDY [/] mm dd | [:] 12h hh after AM PM"},
      {{"%m/%d/%Y", "%r", "%r", "AM", "PM"}, "MDY [/] mm dd | [:] 12h hh after AM PM"},
      {{"%d/%m/%y", "%l:%M:%S %P", "", "AM", "PM"}, "DMY [/] mm dd | [:] 12h h after am pm"},
      // A marker that is no UTF-8 (from a locale in another encoding) is not shown as is.
      {{"%Y/%m/%d", "%I:%M %p", "", "\xB8\xE1\xC1\xB0", "\xB8\xE1\xB8\xE5"},
       "YMD [/] mm dd | [:] 12h hh after AM PM"},
  }};
  for (const FormatsCase& c : cases) {
    // The three %r rows share this trace text, as the third string is not in it.
    SCOPED_TRACE(c.formats.dateFormat + " " + c.formats.timeFormat);
    EXPECT_EQ(Describe(FormatSettingsFromLangInfo(c.formats)), c.expected);
  }
}

}  // namespace
}  // namespace shotdater
