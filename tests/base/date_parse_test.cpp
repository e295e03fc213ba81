/*
 * Checks the parser that turns typed date and time text into a TDateTime, and the message that
 * reports text it refuses. One table pairs accepted texts with the value they must give. A second
 * lists texts that must fail, and each of those also goes through the message builder, which has
 * to quote it back. Parsed values are compared as the text that Show makes of them.
 */
#include "base/date_parse.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "base/calendar.h"
#include "support/show_datetime.h"

namespace shotdater {
namespace {

using test::Show;

struct ParseCase {
  const char* text;
  TDateTime expected;
};

TEST(TryStrToDateTime, ReadsDatesAndTimes) {
  // A date may lack its time or the time's last fields, which then count as zero: "2008/10/30 17"
  // gives 17:00:00. Leading zeros beyond the usual width are harmless, so "0002008/010/030" is
  // 2008-10-30.
  const std::array<ParseCase, 22> cases{{
      {"2008/10/30 17:03:40", {2008, 10, 30, 17, 3, 40}},
      {"2008/10/30 12:34:57", {2008, 10, 30, 12, 34, 57}},
      {"2008/2/9 7:3:4", {2008, 2, 9, 7, 3, 4}},
      {"  2008 / 10 /30   17 :03: 40", {2008, 10, 30, 17, 3, 40}},
      {"2008/10/30 17:03", {2008, 10, 30, 17, 3, 0}},
      {"2008/10/30 17", {2008, 10, 30, 17, 0, 0}},
      {"2008/10/30", {2008, 10, 30, 0, 0, 0}},
      {"2008/10/30   ", {2008, 10, 30, 0, 0, 0}},
      {"2008/10/30 00:00:00", {2008, 10, 30, 0, 0, 0}},
      // What follows a complete time is not looked at.
      {"2008/10/30 17:03:40junk", {2008, 10, 30, 17, 3, 40}},
      {"2008/10/30 17:03:40 12", {2008, 10, 30, 17, 3, 40}},
      {"2008/10/30 17:03 x", {2008, 10, 30, 17, 3, 0}},
      {"0001/01/01 00:00:00", {1, 1, 1, 0, 0, 0}},
      {"9999/12/31 23:59:59", {9999, 12, 31, 23, 59, 59}},
      {"2008/02/29 10:00:00", {2008, 2, 29, 10, 0, 0}},
      {"2000/02/29", {2000, 2, 29, 0, 0, 0}},
      {"1979/12/31 23:59:59", {1979, 12, 31, 23, 59, 59}},
      {"0002008/010/030", {2008, 10, 30, 0, 0, 0}},
      // A time alone lies on 1899-12-30.
      {"12:34:56", {1899, 12, 30, 12, 34, 56}},
      {"  23:59  ", {1899, 12, 30, 23, 59, 0}},
      {"7", {1899, 12, 30, 7, 0, 0}},
      {"0:00:00", {1899, 12, 30, 0, 0, 0}},
  }};
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime value;
    EXPECT_TRUE(TryStrToDateTime(c.text, value));
    EXPECT_EQ(Show(value), Show(c.expected));
  }
}

TEST(TryStrToDateTime, RejectsAndTheMessageQuotesTheText) {
  // Trailing text is forgiven only behind a date with a time: "2008/10/30 17:03 x" parses, but
  // "12:34:56 x" and "2008/10/30 x" do not. The array size must match the rows, since a spare
  // element would be a null pointer and no std::string can be built from that.
  const std::array<const char*, 27> cases{{
      "",
      "   ",
      "0000/00/00 00:00:00",
      "2007/02/29 00:00:00",
      "2100/02/29",
      "2008/13/01",
      "2008/04/31",
      "2008/00/10",
      "2008/10/00",
      "10000/01/01",
      "2008/10/30 25:00",
      "2008/10/30 24:00:00",
      "2008/10/30 23:60",
      "2008/10/30 23:59:60",
      "2008/10/30x",
      "2008/10/30 x",
      "2008/10/30 12:",
      "2008/10/30 12:34:",
      "2008/10",
      "2008:10:30 17:03:40",
      "2008-10-30",
      "12:34:56 x",
      "25:00",
      "\t2008/10/30",  // quoted with U+FFFD for the tab: no control character reaches the log
      "-1",
      "99999999999999999999/01/01",
      "2008/10/30 99999999999999999999:00",
  }};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    TDateTime value;
    EXPECT_FALSE(TryStrToDateTime(text, value)) << "parsed as " << Show(value);
    std::string quoted = text;
    // Swaps the one tab byte for the three UTF-8 bytes of U+FFFD. Only a leading tab is handled,
    // so a row with a control character elsewhere needs its own expectation here.
    if (quoted.starts_with('\t')) quoted.replace(0, 1, "\xEF\xBF\xBD");
    EXPECT_EQ(NotADateTimeText(text), "'" + quoted + "' は日付または時刻ではありません");
  }
}

TEST(NotADateTimeText, EmptyTextGivesEmptyQuotes) {
  EXPECT_EQ(NotADateTimeText(""), "'' は日付または時刻ではありません");
}

}  // namespace
}  // namespace shotdater
