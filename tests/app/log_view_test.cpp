// The log view's updates during a batch, against a clock of the test's: never more than 50 ms
// apart, merged when files come fast, the final state always shown; and the view follows the
// log's end only while it is at the end.

#include "app/log_view.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "app/fake_log_face.h"

namespace shotdater {
namespace {

using namespace std::chrono_literals;
using Duration = std::chrono::steady_clock::duration;
using test::FakeClock;
using test::FakeLogFace;

struct BatchCase {
  const char* name;
  std::vector<Duration> steps;  // the time each file takes, repeated through the batch
  Duration paintCost;
  std::size_t mostPaints;  // merged: no more visible updates than this
};

// A batch of files, each taking its step and appending two lines, then its final flush.
void RunBatch(LogView& view, FakeClock& clock, const std::vector<Duration>& steps, int files) {
  view.Clear();
  for (int i = 0; i < files; ++i) {
    clock.Advance(steps[static_cast<std::size_t>(i) % steps.size()]);
    view.Append("IMG_" + std::to_string(i) + ".JPG");
    view.Append("old -> new " + std::to_string(i));
    view.Refresh();
  }
  view.Flush();
}

TEST(LogView, UpdatesAtMost50msApartMergedAndTheFinalStateShown) {
  constexpr int kFiles = 400;
  const std::array<BatchCase, 8> kCases = {{
      {"1 ms a file", {1ms}, 0ms, 400 / 40},
      {"7 ms a file", {7ms}, 0ms, 7 * 400 / 40},
      {"13 ms a file, 5 ms a paint", {13ms}, 5ms, 13 * 400 / 30},
      {"30 ms a file", {30ms}, 1ms, 400},
      {"49 ms a file", {49ms}, 0ms, 400},
      {"alternating 5 and 20 ms", {5ms, 20ms}, 2ms, 400 / 2},
      {"speeding up", {40ms, 20ms, 10ms, 5ms, 2ms, 1ms, 1ms, 1ms}, 0ms, 400},
      {"a fast run after slow ones",
       {45ms, 45ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms},
       3ms,
       400},
  }};
  for (const BatchCase& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    FakeLogFace face(clock);
    face.paintCost = c.paintCost;
    LogView view(face, clock.Function());
    RunBatch(view, clock, c.steps, kFiles);

    ASSERT_GE(face.paints.size(), 2u);
    for (std::size_t i = 1; i < face.paints.size(); ++i) {
      EXPECT_LE(face.paints[i] - face.paints[i - 1], LogView::kMaxGap) << "update " << i;
    }
    EXPECT_LE(face.paints.size(), c.mostPaints);
    ASSERT_EQ(face.shown.size(), std::size_t{2 * kFiles});
    EXPECT_EQ(face.shown.back(), "old -> new " + std::to_string(kFiles - 1));
  }
}

// A text box whose every update costs more than the gap allows: the updates take at most a fifth
// of the batch's time, whatever the files take, come as often as that allows, and the last line
// still shows.
TEST(LogView, CostlyUpdatesTakeAFifthOfTheTimeAtMost) {
  constexpr int kFiles = 1000;
  for (const auto step : {1ms, 5ms, 12ms, 40ms}) {
    SCOPED_TRACE(step.count());
    FakeClock clock;
    FakeLogFace face(clock);
    face.paintCost = 40ms;
    LogView view(face, clock.Function());
    const auto start = clock.now;
    RunBatch(view, clock, {step}, kFiles);
    const auto total = clock.now - start;
    // Besides the first update, before any cost is known, and the final one.
    const auto painting = static_cast<long>(face.paints.size() - 2) * face.paintCost;
    EXPECT_LE(painting * 5, total) << face.paints.size() << " updates";
    for (std::size_t i = 1; i + 1 < face.paints.size(); ++i) {
      EXPECT_LE(face.paints[i] - face.paints[i - 1], 5 * face.paintCost + step) << "update " << i;
    }
    ASSERT_EQ(face.shown.size(), std::size_t{2 * kFiles});
    EXPECT_EQ(face.shown.back(), "old -> new " + std::to_string(kFiles - 1));
  }
}

// A log emptied for the next batch: its updates cost what the empty text box costs, not what the
// long text of the batch before did, so they keep the 50 ms promise from its start.
TEST(LogView, AnEmptiedLogForgetsTheCostOfTheLongOneBefore) {
  FakeClock clock;
  FakeLogFace face(clock);
  face.paintCost = 40ms;
  LogView view(face, clock.Function());
  RunBatch(view, clock, {5ms}, 400);
  face.paintCost = 1ms;
  const std::size_t first = face.paints.size();
  RunBatch(view, clock, {5ms}, 400);
  ASSERT_GT(face.paints.size(), first + 1);
  for (std::size_t i = first + 1; i < face.paints.size(); ++i) {
    EXPECT_LE(face.paints[i] - face.paints[i - 1], LogView::kMaxGap) << "update " << i;
  }
}

TEST(LogView, AFileSlowerThanTheGapIsShownAsSoonAsItIsDone) {
  FakeClock clock;
  FakeLogFace face(clock);
  LogView view(face, clock.Function());
  view.Clear();
  for (int i = 0; i < 5; ++i) {
    clock.Advance(i == 3 ? 120ms : 2ms);
    view.Append("IMG_" + std::to_string(i) + ".JPG");
    view.Refresh();
    if (i == 3) {
      EXPECT_EQ(face.paints.back(), clock.now);
      EXPECT_EQ(face.shown.back(), "IMG_3.JPG");
    }
  }
}

TEST(LogView, FirstFileShowsAtOnceAndLinesWithoutRefreshWaitForTheFlush) {
  FakeClock clock;
  FakeLogFace face(clock);
  LogView view(face, clock.Function());
  view.Clear();
  view.Append("IMG_0.JPG");
  view.Refresh();
  EXPECT_EQ(face.shown, std::vector<std::string>{"IMG_0.JPG"});
  // A file that failed is not refreshed for; its lines show at the end of the batch.
  view.Append("IMG_1.JPG");
  view.Append("×ファイルが読めません");
  EXPECT_EQ(face.shown.size(), 1u);
  view.Flush();
  EXPECT_EQ(face.shown,
            (std::vector<std::string>{"IMG_0.JPG", "IMG_1.JPG", "×ファイルが読めません"}));
  const std::size_t paints = face.paints.size();
  view.Flush();
  EXPECT_EQ(face.paints.size(), paints) << "nothing new, no paint";
}

TEST(LogView, FollowsTheEndOnlyWhileTheViewIsAtTheEnd) {
  FakeClock clock;
  FakeLogFace face(clock);
  face.page = 10;
  LogView view(face, clock.Function());
  view.Clear();
  int line = 0;
  const auto appendFiles = [&](int files) {
    for (int i = 0; i < files; ++i) {
      clock.Advance(60ms);  // every file shows
      view.Append("line " + std::to_string(line++));
      view.Refresh();
    }
  };
  appendFiles(25);
  EXPECT_EQ(face.firstVisible, 15u) << "at the end: the view follows";

  face.firstVisible = 4;  // the user scrolls up to read
  appendFiles(30);
  EXPECT_EQ(face.firstVisible, 4u) << "stays where the user scrolled";
  view.Flush();
  EXPECT_EQ(face.firstVisible, 4u);

  face.ScrollLogToEnd();  // and back to the end
  appendFiles(5);
  EXPECT_EQ(face.firstVisible, 50u) << "follows again";
  EXPECT_EQ(face.shown.size(), 60u);
}

TEST(PumpGate, PendingMessagesRunAtMostEvery10ms) {
  FakeClock clock;
  PumpGate gate(clock.Function());
  EXPECT_TRUE(gate.Due()) << "the first file of a batch";
  // Files of 3 ms each: every fourth one lets the messages run.
  std::vector<int> due;
  for (int file = 1; file <= 12; ++file) {
    clock.Advance(3ms);
    if (gate.Due()) due.push_back(file);
  }
  EXPECT_EQ(due, (std::vector<int>{4, 8, 12}));
  clock.Advance(25ms);  // a slow file
  EXPECT_TRUE(gate.Due());
  EXPECT_FALSE(gate.Due());
}

}  // namespace
}  // namespace shotdater
