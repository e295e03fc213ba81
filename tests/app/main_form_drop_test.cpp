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
#include "base/stop.h"
#include "support/file_times.h"
#include "support/mixed_card.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/summary_line.h"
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
                     {Control::kRaw, true},
                     {Control::kBackup, false},
                     {Control::kJpg, true},
                     {Control::kMovie, true}};
  }
  ~DropTest() override { ClearStopRequest(); }

  bool SettingsWritten() const {
    return std::filesystem::exists(test::U8Path(settings_ / "shotdater.ini"));
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(form_.calls.begin(), form_.calls.end(), call));
  }

  // More photos than a batch holds in flight, so that a stop leaves some not reached.
  std::string ManyPhotos() {
    for (int i = 0; i < kMany; ++i) {
      photos_.Write("many/IMG_" + std::to_string(1000 + i) + ".JPG", test::MakeJpeg());
    }
    return photos_ / "many";
  }

  static constexpr int kFiles = 40;
  static constexpr int kMany = 300;
  test::ScopedTimeZone tz_{"UTC"};
  TempFolder photos_;
  TempFolder settings_;
  FakeMainForm form_{settings_ / "shotdater.ini"};
};

// The window switches its own busy state: while a batch runs the five boxes are off, the exit
// button is the Stop button and the hourglass is shown; afterwards all are as they were, the log
// still on.
TEST_F(DropTest, TheWindowIsBusyWhileTheBatchRuns) {
  std::map<Control, bool> enabledWhileBusy;
  TCursor cursorWhileBusy = crDefault;
  std::string exitWhileBusy;
  form_.onProcessMessages = [&] {
    enabledWhileBusy = form_.enabled;
    cursorWhileBusy = form_.shownCursor;
    exitWhileBusy = form_.texts[Control::kExit];
  };
  form_.DropFiles({photos_.Path()});
  EXPECT_EQ(exitWhileBusy, "中止");
  EXPECT_EQ(form_.texts[Control::kExit], "終了");
  EXPECT_EQ(enabledWhileBusy, (std::map<Control, bool>{{Control::kSubDir, false},
                                                       {Control::kRaw, false},
                                                       {Control::kBackup, false},
                                                       {Control::kJpg, false},
                                                       {Control::kMovie, false}}));
  EXPECT_EQ(cursorWhileBusy, crHourGlass);
  for (const auto& [control, on] : form_.enabled) EXPECT_TRUE(on) << test::ControlName(control);
  EXPECT_EQ(form_.enabled.size(), 5u);
  EXPECT_EQ(form_.ScreenCursor(), crDefault);
  EXPECT_EQ(form_.shownCursor, crDefault);
}

TEST_F(DropTest, PendingMessagesAfterEveryFileUpdatesMergedFinalStateShown) {
  // Each stamped file takes 3 ms.
  form_.onProcessMessages = [this] { form_.clock.Advance(3ms); };
  form_.DropFiles({photos_.Path()});

  // After every stamped file; with photos in flight also while the batch waits for one.
  EXPECT_GE(form_.processCount, kFiles);
  // The folder's line, then each file's name and its line with the old and the new time, then
  // the summary.
  ASSERT_EQ(form_.logBox.shown.size(), std::size_t{2 + 2 * kFiles});
  EXPECT_EQ(form_.logBox.shown.back(), test::SummaryLine(kFiles, 0, 0));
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

// How many of the photos have their shot time.
int Stamped(const std::string& folder) {
  int stamped = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::U8Path(folder))) {
    const std::int64_t shot = test::LocalToUtc(2008, 10, 30, 17, 3, 40);
    if (test::MtimeUtc(test::U8String(entry.path())) == shot) ++stamped;
  }
  return stamped;
}

TEST_F(DropTest, CloseDuringABatchWritesAtOnceStopsAfterThePhotoInHandAndEnds) {
  bool closedNow = true;
  bool writtenAtOnce = false;
  const std::string many = ManyPhotos();
  form_.onProcessMessages = [&] {
    if (form_.processCount != 1) return;
    closedNow = form_.FormClose();
    writtenAtOnce = SettingsWritten();
    EXPECT_EQ(Count("end"), 0);
  };
  form_.DropFiles({many});
  EXPECT_FALSE(closedNow);
  EXPECT_TRUE(writtenAtOnce);
  EXPECT_EQ(form_.calls.back(), "end");
  EXPECT_EQ(Count("end"), 1);
  // The folder's line, the photos in hand, and the summary that says the batch stopped; the
  // photos not reached keep their times.
  const int stamped = Stamped(many);
  EXPECT_GE(stamped, 1);
  EXPECT_LT(stamped, kMany);
  EXPECT_EQ(form_.logBox.shown.size(), std::size_t(2 + 2 * stamped));
  EXPECT_EQ(form_.logBox.shown.back(), test::SummaryLine(std::size_t(stamped), 0, 0, true));
}

TEST_F(DropTest, TheExitButtonIsAStopButtonDuringABatch) {
  bool clickClosed = true;
  std::string duringBatch;
  const std::string many = ManyPhotos();
  form_.onProcessMessages = [&] {
    if (form_.processCount != 2) return;
    duringBatch = form_.texts[Control::kExit];
    clickClosed = form_.btnExitClick();
  };
  form_.DropFiles({many});
  EXPECT_EQ(duringBatch, "中止");
  EXPECT_FALSE(clickClosed);
  EXPECT_EQ(form_.texts[Control::kExit], "終了");
  EXPECT_EQ(form_.enabled.count(Control::kExit), 0u) << "never disabled";
  // Stopped, not ended: the program goes on, and a later drop runs whole.
  EXPECT_EQ(Count("end"), 0);
  const int stamped = Stamped(many);
  EXPECT_GE(stamped, 1);
  EXPECT_LT(stamped, kMany);
  EXPECT_EQ(form_.logBox.shown.back(), test::SummaryLine(std::size_t(stamped), 0, 0, true));
  form_.onProcessMessages = nullptr;
  form_.DropFiles({many});
  EXPECT_EQ(form_.logBox.shown.back(),
            test::SummaryLine(std::size_t(kMany - stamped), 0, std::size_t(stamped)));
  EXPECT_TRUE(form_.btnExitClick()) << "idle, it closes";
}

TEST_F(DropTest, TheCaptionTellsHowFarTheBatchIsAndComesBackAfter) {
  form_.onProcessMessages = [this] { form_.clock.Advance(30ms); };
  form_.DropFiles({photos_.Path()});
  std::vector<std::string> captions;
  for (const std::string& call : form_.calls) {
    if (call.starts_with("caption ")) captions.push_back(call.substr(8));
  }
  ASSERT_GE(captions.size(), 3u);
  EXPECT_EQ(captions.front(), std::string(kMainCaption) + " - 1 件処理済み");
  EXPECT_EQ(captions.back(), kMainCaption);
  // At most every 100 ms: 40 photos 30 ms apart give about a dozen.
  EXPECT_LT(captions.size(), static_cast<std::size_t>(kFiles) / 2);
}

TEST_F(DropTest, TheLogIsSavedWholeWhereTheUserSays) {
  form_.DropFiles({photos_.Path()});
  const std::string path = settings_ / "saved log.txt";
  form_.savePath = path;
  form_.SaveLogClick();
  const std::string saved = test::ReadText(path);
  EXPECT_EQ(saved, form_.LogText());
  EXPECT_EQ(test::SplitLines(saved).size(), std::size_t{2 + 2 * kFiles});
  // A place that cannot be written is told, and nothing else happens.
  const std::string nowhere = settings_ / "no such folder/log.txt";
  form_.savePath = nowhere;
  form_.SaveLogClick();
  EXPECT_EQ(form_.calls.back(), "error " + MessageText(Message::kCannotWriteSettings, {nowhere}));
  // Cancelled: nothing.
  form_.savePath.reset();
  const std::size_t calls = form_.calls.size();
  form_.SaveLogClick();
  EXPECT_EQ(form_.calls.size(), calls);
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
  form_.checked[Control::kJpg] = false;
  form_.checked[Control::kRaw] = false;
  form_.checked[Control::kMovie] = false;
  form_.AppendLogText({"earlier line"});
  form_.DropFiles({photos_.Path()});
  EXPECT_EQ(form_.calls, std::vector<std::string>{"warning 変換する種類を選択してください"});
  EXPECT_EQ(form_.logBox.text, std::vector<std::string>{"earlier line"});
  EXPECT_EQ(form_.processCount, 0);
}

}  // namespace
}  // namespace shotdater
