#pragma once
// What a batch did, photo by photo: the counts that its summary line gives and the window's
// progress shows, taken from each photo's treatment and the kinds of its lines, never from
// their texts.

#include <cstddef>
#include <string>

#include "platform/log.h"

namespace shotdater {

// Passes one photo's lines on and notes whether any came, and whether one of them tells that
// the photo was left as it was.
class PhotoLines final : public LineSink {
 public:
  explicit PhotoLines(LineSink& to) : to_(to) {}
  void AppendLine(LineKind kind, const std::string& text) override {
    ++lines_;
    failed_ = failed_ || kind == LineKind::kFailure;
    to_.AppendLine(kind, text);
  }
  std::size_t Lines() const { return lines_; }
  bool Failed() const { return failed_; }

 private:
  LineSink& to_;
  std::size_t lines_ = 0;
  bool failed_ = false;
};

struct BatchTally {
  std::size_t changed = 0;
  std::size_t failed = 0;
  std::size_t unchanged = 0;

  std::size_t Photos() const { return changed + failed + unchanged; }
  // One photo written out. stamped: its treatment reached the stamping step; kept: the photo
  // had that time already. A photo that wrote no line was never begun (a stop came first); one
  // stamped that wrote its name alone was stopped during its backup and keeps its time.
  void Count(const PhotoLines& lines, bool stamped, bool kept);
};

// A count as the log shows it, thousands grouped: 12,345.
std::string GroupedCount(std::size_t count);

// The batch's last line: what it changed, what failed, what it left as it was; and whether it
// was stopped before its end.
void LogSummary(LineSink& log, const BatchTally& tally, bool stopped);

}  // namespace shotdater
