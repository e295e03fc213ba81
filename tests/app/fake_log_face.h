#pragma once
// A clock that moves only when told, and a text box as the log view sees it: the lines it holds,
// where its view stands, and each paint with the time it was done.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "app/log_view.h"

namespace shotdater::test {

class FakeClock {
 public:
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  void Advance(std::chrono::steady_clock::duration by) { now += by; }
  LogView::Clock Function() {
    return [this] { return now; };
  }
};

class FakeLogFace : public LogFace {
 public:
  explicit FakeLogFace(FakeClock& clock) : clock_(clock) {}

  std::vector<std::string> text;   // every line in the box
  std::vector<std::string> shown;  // the lines as of the last paint
  // The view: the index of its first line and how many lines it shows.
  std::size_t firstVisible = 0;
  std::size_t page = 10;
  // When each paint was done; a paint takes paintCost.
  std::vector<std::chrono::steady_clock::time_point> paints;
  std::chrono::steady_clock::duration paintCost{};

  void ClearLogText() override {
    text.clear();
    firstVisible = 0;
  }
  void AppendLogText(const std::vector<std::string>& lines) override {
    text.insert(text.end(), lines.begin(), lines.end());
  }
  bool LogAtEnd() const override { return firstVisible + page >= text.size(); }
  void ScrollLogToEnd() override { firstVisible = text.size() > page ? text.size() - page : 0; }
  void PaintNow() override {
    clock_.Advance(paintCost);
    shown = text;
    paints.push_back(clock_.now);
  }

 private:
  FakeClock& clock_;
};

}  // namespace shotdater::test
