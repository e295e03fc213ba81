// Start-up: the user's date and time formats, and the guard's error box.

#include "app/startup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/exception.h"
#include "support/scoped_env.h"
#include "support/system_files.h"

namespace shotdater {
namespace {

// Puts the process's locale and format settings back after a test that starts up.
class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() : locale_(std::setlocale(LC_ALL, nullptr)), settings_(FormatSettings()) {}
  ~StartUpTest() override {
    std::setlocale(LC_ALL, locale_.c_str());
    SetFormatSettings(settings_);
  }

 private:
  std::string locale_;
  TFormatSettings settings_;
};

TEST_F(StartUpTest, TakesTheUsersFormatsInPlaceOfWhatWasSetBefore) {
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

TEST_F(StartUpTest, TheGuardShowsAnExceptionsMessageAndNothingForAnyOtherObject) {
  struct Case {
    const char* name;
    std::function<void()> program;
    std::vector<std::string> boxes;
  };
  const std::string withZero = std::string("'a") + '\0' + "b' は日付または時刻ではありません";
  const std::vector<Case> kCases = {
      {"no error", [] {}, {}},
      {"Exception",
       [] { throw Exception("ウィンドウを作成できません"); },
       {"ウィンドウを作成できません"}},
      {"derived",
       [] { throw EIniFileException("x.ini に書き込めません"); },
       {"x.ini に書き込めません"}},
      {"message with a zero byte", [&] { throw EConvertError(withZero); }, {withZero}},
      {"other exception", [] { throw std::runtime_error("not ours"); }, {""}},
      {"not an exception", [] { throw 42; }, {""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> boxes;
    EXPECT_EQ(RunGuarded(c.program, [&](const std::string& text) { boxes.push_back(text); }), 0);
    EXPECT_EQ(boxes, c.boxes);
  }
}

// A time zone without its data would set every photo hours off: the window shows the error box
// naming it and ends before anything is touched. Windows takes its zone from the system, never
// from TZ, and starts.
TEST_F(StartUpTest, AZoneWithoutItsDataEndsTheStartWithTheErrorBox) {
  const test::ScopedTimeZone zone("Asia/Nowhere");
  bool ran = false;
  std::vector<std::string> boxes;
  EXPECT_EQ(
      RunGuarded([&] { ran = true; }, [&](const std::string& text) { boxes.push_back(text); }), 0);
  if (test::kOnWindows) {
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes.empty());
  } else {
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes, std::vector<std::string>{"タイムゾーン「Asia/Nowhere」のデータが読めません"});
  }
}

}  // namespace
}  // namespace shotdater
