#include "app/log_view.h"

#include <algorithm>

namespace shotdater {

namespace {

template <typename Recent>
auto Longest(const Recent& recent) {
  return *std::max_element(recent.begin(), recent.end());
}

}  // namespace

LogView::LogView(LogFace& face, Clock clock) : face_(face), clock_(std::move(clock)) {}

void LogView::Clear() {
  pending_.clear();
  face_.ClearLogText();
  lastVisible_.reset();
  lastRefreshEnd_.reset();
  steps_.fill(Duration::zero());
  nextStep_ = 0;
  // What an update cost grows with the text (a Windows EDIT control most of all): once emptied,
  // the long log's costs would hold back the next batch's updates.
  paints_.fill(Duration::zero());
  nextPaint_ = 0;
}

void LogView::Append(const std::string& line) {
  pending_.push_back(line);
}

void LogView::Refresh() {
  const auto now = clock_();
  if (lastRefreshEnd_) {
    steps_[nextStep_] = now - *lastRefreshEnd_;
    nextStep_ = (nextStep_ + 1) % steps_.size();
  }
  // The first file of a run shows at once. After that an update waits while the next chance,
  // one more file and one more update away, still comes within the longest gap; a slow file that
  // takes the whole gap itself is shown as soon as it is done. An update too costly for the gap
  // to hold four more of its kind waits until it has had four times its cost.
  const Duration cost = Longest(paints_);
  const bool affordable = (kCostsBetweenUpdates + 1) * cost <= kMaxGap ||
                          (lastVisible_ && now - *lastVisible_ >= kCostsBetweenUpdates * cost);
  const bool due =
      !lastVisible_ || (now + Longest(steps_) + cost - *lastVisible_ > kMaxGap && affordable);
  if (due) {
    Update();
  } else {
    lastRefreshEnd_ = now;
  }
}

void LogView::Flush() {
  if (pending_.empty()) return;
  Update();
}

void LogView::Update() {
  const auto start = clock_();
  if (!pending_.empty()) {
    const bool follow = face_.LogAtEnd();
    face_.AppendLogText(pending_);
    pending_.clear();
    if (follow) face_.ScrollLogToEnd();
  }
  face_.PaintNow();
  const auto end = clock_();
  paints_[nextPaint_] = end - start;
  nextPaint_ = (nextPaint_ + 1) % paints_.size();
  // The update is seen when its paint is done.
  lastVisible_ = end;
  lastRefreshEnd_ = end;
}

bool PumpGate::Due() {
  const auto now = clock_();
  if (last_ && now - *last_ < kGap) return false;
  last_ = now;
  return true;
}

}  // namespace shotdater
