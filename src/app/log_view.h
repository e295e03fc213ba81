#pragma once
// The status log as a window shows it. Lines collect until the next visible update. During a
// batch the updates come at most 50 ms apart, merged so that thousands of files a second do not
// each cost a repaint; where an update itself is costly (a text box that takes tens of
// milliseconds to take two lines), they come no closer than four times its cost, so that the log
// never takes more than a fifth of a batch's time. The end of a batch always shows every line. The
// view follows the log's end only while it shows the end: a user who scrolls up to read stays where
// they scrolled, and following resumes once they scroll back to the end.

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shotdater {

// What the log view needs of a toolkit's text box.
class LogFace {
 public:
  virtual ~LogFace() = default;
  virtual void ClearLogText() = 0;
  // Appends whole lines at the end, leaving the view (its scroll position and the user's
  // selection) where it is.
  virtual void AppendLogText(const std::vector<std::string>& lines) = 0;
  // True when the view shows the log's last line.
  virtual bool LogAtEnd() const = 0;
  virtual void ScrollLogToEnd() = 0;
  // Paints the window at once, so that what changed shows now.
  virtual void PaintNow() = 0;
};

class LogView {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // The longest time between two visible updates during a batch.
  static constexpr std::chrono::milliseconds kMaxGap{50};
  // The least time from one update to the next, in the cost of an update.
  static constexpr int kCostsBetweenUpdates = 4;

  explicit LogView(LogFace& face, Clock clock = &std::chrono::steady_clock::now);

  // Empties the log; the next Refresh starts a new run of updates.
  void Clear();
  void Append(const std::string& line);
  // Called after each stamped file: updates the view now when waiting for the next call would
  // leave the last visible update more than kMaxGap behind.
  void Refresh();
  // Shows every line still pending: the final state of a batch.
  void Flush();

 private:
  using Duration = std::chrono::steady_clock::duration;
  // How many of the latest steps and paints the expectation for the next one looks back on.
  static constexpr std::size_t kRecent = 32;
  using Recent = std::array<Duration, kRecent>;
  void Update();

  LogFace& face_;
  Clock clock_;
  std::vector<std::string> pending_;
  std::optional<std::chrono::steady_clock::time_point> lastVisible_;
  std::optional<std::chrono::steady_clock::time_point> lastRefreshEnd_;
  // The latest times between two calls and the latest updates: the next ones are expected to
  // take no longer than the longest of them, so an update is late only after a file slower
  // than any of the recent ones.
  Recent steps_{};
  Recent paints_{};
  std::size_t nextStep_ = 0;
  std::size_t nextPaint_ = 0;
};

// When a batch lets the window's pending messages run after a file: at most every kGap, often
// enough that scrolling, moving and closing the window answer at once, seldom enough that
// thousands of files a second do not each pay for asking the window system what happened.
class PumpGate {
 public:
  using Clock = LogView::Clock;
  static constexpr std::chrono::milliseconds kGap{10};

  explicit PumpGate(Clock clock = &std::chrono::steady_clock::now) : clock_(std::move(clock)) {}
  // True when kGap has passed since it last said so (or it never has); then it starts again.
  bool Due();

 private:
  Clock clock_;
  std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace shotdater
