// What the shared window does around a batch: the log's updates and the final state, pending
// messages after every stamped file, and a close or a request to stop that comes meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/fake_main_form.h"
#include "app/main_form.h"
#include "platform/stop.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using namespace std::chrono_literals;
using test::FakeMainForm;
using test::TempFolder;

class DropTest : public ::testing::Test {
 protected:
  DropTest() {
    ClearStopRequest();
    for (int i = 0; i < kFiles; ++i) {
      photos_.Write("IMG_" + std::to_string(100 + i) + ".JPG", test::MakeJpeg());
    }
    form_.checked = {{Control::kSubDir, true},
                     {Control::kCR2, true},
                     {Control::kBackup, false},
                     {Control::kJPG, true},
                     {Control::kMovie, true}};
  }
  ~DropTest() override { ClearStopRequest(); }

  bool SettingsWritten() const {
    return std::filesystem::exists(test::U8Path(settings_ / "shotdater.ini"));
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(form_.calls.begin(), form_.calls.end(), call));
  }

  static constexpr int kFiles = 40;
  test::ScopedTimeZone tz_{"UTC"};
  TempFolder photos_;
  TempFolder settings_;
  FakeMainForm form_{settings_ / "shotdater.ini"};
};

// The window switches its own busy state: while a batch runs the exit button and the five boxes
// are off and the hourglass is shown; afterwards all are as they were, the log still on.
TEST_F(DropTest, TheWindowIsBusyWhileTheBatchRuns) {
  std::map<Control, bool> enabledWhileBusy;
  TCursor cursorWhileBusy = crDefault;
  form_.onProcessMessages = [&] {
    enabledWhileBusy = form_.enabled;
    cursorWhileBusy = form_.shownCursor;
  };
  form_.DropFiles({photos_.Path()});
  EXPECT_EQ(enabledWhileBusy, (std::map<Control, bool>{{Control::kExit, false},
                                                       {Control::kSubDir, false},
                                                       {Control::kCR2, false},
                                                       {Control::kBackup, false},
                                                       {Control::kJPG, false},
                                                       {Control::kMovie, false}}));
  EXPECT_EQ(cursorWhileBusy, crHourGlass);
  for (const auto& [control, on] : form_.enabled) EXPECT_TRUE(on) << test::ControlName(control);
  EXPECT_EQ(form_.enabled.size(), 6u);
  EXPECT_EQ(form_.ScreenCursor(), crDefault);
  EXPECT_EQ(form_.shownCursor, crDefault);
}

TEST_F(DropTest, PendingMessagesAfterEveryFileUpdatesMergedFinalStateShown) {
  // Each stamped file takes 3 ms.
  form_.onProcessMessages = [this] { form_.clock.Advance(3ms); };
  form_.DropFiles({photos_.Path()});

  // After every stamped file; with photos in flight also while the batch waits for one.
  EXPECT_GE(form_.processCount, kFiles);
  // The folder's line, then each file's name and its line with the old and the new time.
  ASSERT_EQ(form_.logBox.shown.size(), std::size_t{1 + 2 * kFiles});
  EXPECT_EQ(form_.logBox.shown, form_.logBox.text);
  const auto& paints = form_.logBox.paints;
  EXPECT_GE(paints.size(), 3u);
  EXPECT_LT(paints.size(), static_cast<std::size_t>(form_.processCount) / 4)
      << "updates are merged";
  for (std::size_t i = 1; i < paints.size(); ++i) {
    EXPECT_LE(paints[i] - paints[i - 1], LogView::kMaxGap) << "update " << i;
  }
  EXPECT_EQ(Count("end"), 0);
}

TEST_F(DropTest, CloseDuringABatchWritesAtOnceAndEndsAfterTheBatch) {
  bool closedNow = true;
  bool writtenAtOnce = false;
  form_.onProcessMessages = [&] {
    if (form_.processCount != 1) return;
    closedNow = form_.FormClose();
    writtenAtOnce = SettingsWritten();
    EXPECT_EQ(Count("end"), 0);
  };
  form_.DropFiles({photos_.Path()});
  EXPECT_FALSE(closedNow);
  EXPECT_TRUE(writtenAtOnce);
  EXPECT_GE(form_.processCount, kFiles) << "the batch goes on to its end";
  EXPECT_EQ(form_.calls.back(), "end");
  EXPECT_EQ(Count("end"), 1);
  EXPECT_EQ(form_.logBox.shown.size(), std::size_t{1 + 2 * kFiles});
}

TEST_F(DropTest, StopDuringABatchEndsAfterItWithoutWritingTheSettings) {
  form_.onProcessMessages = [&] {
    if (form_.processCount != 1) return;
    RequestStop(SIGTERM);
    form_.StopRequest();
    EXPECT_EQ(Count("end"), 0) << "not while the batch runs";
  };
  form_.DropFiles({photos_.Path()});
  EXPECT_EQ(form_.calls.back(), "end");
  EXPECT_EQ(Count("end"), 1);
  EXPECT_FALSE(SettingsWritten());
}

TEST_F(DropTest, StopWhileIdleEndsAtOnceWithoutWritingTheSettings) {
  RequestStop(SIGINT);
  form_.StopRequest();
  EXPECT_EQ(form_.calls, std::vector<std::string>{"end"});
  EXPECT_FALSE(SettingsWritten());
}

TEST_F(DropTest, EveryKindOffWarnsAndLeavesTheLog) {
  form_.checked[Control::kJPG] = false;
  form_.checked[Control::kCR2] = false;
  form_.checked[Control::kMovie] = false;
  form_.AppendLogText({"earlier line"});
  form_.DropFiles({photos_.Path()});
  EXPECT_EQ(form_.calls, std::vector<std::string>{"warning 変換する種類を選択してください"});
  EXPECT_EQ(form_.logBox.text, std::vector<std::string>{"earlier line"});
  EXPECT_EQ(form_.processCount, 0);
}

}  // namespace
}  // namespace shotdater
