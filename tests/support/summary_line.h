#pragma once
// A batch's summary line, as the tests expect it and find it at the end of a log.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/texts.h"
#include "batch/tally.h"

namespace shotdater::test {

inline std::string SummaryLine(Language language, std::size_t changed, std::size_t failed,
                               std::size_t unchanged, bool stopped = false) {
  return MessageText(stopped ? Message::kSummaryStopped : Message::kSummary, language,
                     {GroupedCount(changed), GroupedCount(failed), GroupedCount(unchanged)});
}
inline std::string SummaryLine(std::size_t changed, std::size_t failed, std::size_t unchanged,
                               bool stopped = false) {
  return SummaryLine(TextLanguage(), changed, failed, unchanged, stopped);
}
// Whether line is that summary in either language (for a program run in the system's).
inline bool IsSummaryOf(const std::string& line, std::size_t changed, std::size_t failed,
                        std::size_t unchanged, bool stopped = false) {
  return line == SummaryLine(Language::kJapanese, changed, failed, unchanged, stopped) ||
         line == SummaryLine(Language::kEnglish, changed, failed, unchanged, stopped);
}

// Whether a line is a summary line of either language, stopped or not, whatever its counts.
inline bool IsSummaryLine(const std::string& line) {
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    for (const Message message : {Message::kSummary, Message::kSummaryStopped}) {
      const std::string count = "[0-9][0-9,]*";
      std::string pattern = MessageText(message, language, {"@", "@", "@"});
      for (std::size_t at; (at = pattern.find('@')) != std::string::npos;) {
        pattern.replace(at, 1, count);
      }
      for (const char special : {'.', '(', ')', '+', '?'}) {
        for (std::size_t at = pattern.find(special); at != std::string::npos;
             at = pattern.find(special, at + 2)) {
          pattern.insert(at, "\\");
        }
      }
      if (std::regex_match(line, std::regex(pattern))) return true;
    }
  }
  return false;
}

// A Japanese summary line in English, its counts as they are; nothing for another line.
inline std::optional<std::string> SummaryInEnglish(const std::string& line) {
  if (!IsSummaryLine(line)) return std::nullopt;
  std::vector<std::string> counts;
  const std::regex number("[0-9][0-9,]*");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), number);
       it != std::sregex_iterator(); ++it) {
    counts.push_back(it->str());
  }
  if (counts.size() != 3) return std::nullopt;
  const bool stopped = line.starts_with(
      MessageText(Message::kSummaryStopped, Language::kJapanese, {"", "", ""}).substr(0, 6));
  return MessageText(stopped ? Message::kSummaryStopped : Message::kSummary, Language::kEnglish,
                     {counts[0], counts[1], counts[2]});
}

// A log's lines before its summary line, which must be its last.
inline std::vector<std::string> WithoutSummary(std::vector<std::string> lines) {
  EXPECT_TRUE(!lines.empty() && IsSummaryLine(lines.back()))
      << "no summary line at the end: " << (lines.empty() ? "(empty)" : lines.back());
  if (!lines.empty() && IsSummaryLine(lines.back())) lines.pop_back();
  return lines;
}

}  // namespace shotdater::test
