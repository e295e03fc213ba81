// The guard over a window program's run and its error box.

#include "app/run_guarded.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/exception.h"
#include "support/scoped_env.h"
#include "support/scoped_startup.h"
#include "support/system_files.h"

namespace shotdater {
namespace {

// RunGuarded starts up: the process's locale and format settings are put back after each test.
class RunGuardedTest : public ::testing::Test {
 private:
  test::ScopedStartUp restored_;
};

TEST_F(RunGuardedTest, TheGuardShowsAnExceptionsMessageAndATextForAnyOtherObject) {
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
      {"message with a zero byte", [&] { throw Exception(withZero); }, {withZero}},
      {"other exception",
       [] { throw std::runtime_error("not ours"); },
       {"予期しないエラーが発生しました: not ours"}},
      {"out of memory",
       [] { throw std::bad_alloc(); },
       {"予期しないエラーが発生しました: std::bad_alloc"}},
      {"an exception that says nothing",
       [] { throw std::runtime_error(""); },
       {"予期しないエラーが発生しました"}},
      {"an Exception without a message",
       [] { throw Exception(""); },
       {"予期しないエラーが発生しました"}},
      {"not an exception", [] { throw 42; }, {"予期しないエラーが発生しました"}},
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
TEST_F(RunGuardedTest, AZoneWithoutItsDataEndsTheStartWithTheErrorBox) {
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
