#pragma once
// What a batch did, photo by photo: the counts that its summary line gives and the window's
// progress shows, taken from how each photo's treatment ended, never from the log's texts.

#include <cstddef>
#include <string>

#include "base/texts.h"
#include "stamp/stamp.h"

namespace shotdater {

struct BatchTally {
  std::size_t changed = 0;
  std::size_t failed = 0;
  std::size_t unchanged = 0;

  std::size_t Photos() const { return changed + failed + unchanged; }
  // One photo written out, by how its treatment ended. One stopped during its backup keeps its
  // time and is not counted.
  void Count(Stamped end);
};

// A count as the log shows it, thousands grouped: 12,345.
std::string GroupedCount(std::size_t count);

// The batch's last line: what it changed, what failed, what it left as it was; and whether it
// was stopped before its end.
void LogSummary(LineSink& log, const BatchTally& tally, bool stopped);

}  // namespace shotdater
