/*
 * Sums up how photos ended in running counts and writes these, with digits grouped, as one summary
 * message.
 */
#include "batch/tally.h"

namespace shotdater {

void BatchTally::Count(Stamped end) {
  switch (end) {
    case Stamped::kChanged:
      ++changed;
      break;
    case Stamped::kUnchanged:
      ++unchanged;
      break;
    case Stamped::kFailed:
    case Stamped::kEnded:
      ++failed;
      break;
    // Enters no count, so the three can add up to less than the photos treated.
    case Stamped::kStopped:
      break;
  }
}

std::string GroupedCount(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The digits left, this one included, decide: 12345 has three left at i = 2, giving 12,345; i
    // > 0 keeps 123 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

void LogSummary(LineSink& log, const BatchTally& tally, bool stopped) {
  Log(log, stopped ? Message::kSummaryStopped : Message::kSummary,
      {GroupedCount(tally.changed), GroupedCount(tally.failed), GroupedCount(tally.unchanged)});
}

}  // namespace shotdater
