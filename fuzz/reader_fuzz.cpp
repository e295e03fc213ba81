/*
 * Runs one reader call over an in-memory stream and aborts when the result code, the date text and
 * the log lines do not fit together. Log collects the lines during the call and checks their kind
 * as they come; FuzzReader checks the rest afterwards. WriteSeeds works apart from this, once at
 * start, and fills the corpus folder.
 */
#include "reader_fuzz.h"
#include "platform/read_stream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace shotdater::fuzz {

namespace {

void Require(bool condition, const char* rule, int result) {
  if (condition) return;
  std::fprintf(stderr, "reader broke a rule: %s (result %d)\n", rule, result);
  std::abort();
}

class Log : public LineSink {
 public:
  std::vector<std::string> lines;
  void AppendLine(LineKind kind, const std::string& line) override {
    // Every line a reader writes tells of its failure.
    Require(kind == LineKind::kFailure, "a reader's line is a failure", 0);
    lines.push_back(line);
  }
};

}  // namespace

void WriteSeeds(int argc, char** argv, const std::vector<Seed>& seeds) {
  namespace fs = std::filesystem;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::error_code error;
    // With the error_code overload, a path that does not exist counts as no folder instead of
    // throwing.
    if (!fs::is_directory(argv[i], error)) continue;
    for (std::size_t k = 0; k < seeds.size(); ++k) {
      std::ofstream out(fs::path(argv[i]) / ("seed-" + std::to_string(k)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seeds[k].data()),
                static_cast<std::streamsize>(seeds[k].size()));
    }
    return;
  }
}

void FuzzReader(StreamReader reader, const FailureLines& lines, const std::uint8_t* data,
                std::size_t size) {
  Log log;
  // Starting from a full text means a reader that fails without clearing it is caught below.
  DateText text = "1999/12/31 23:59:58";  // left from the file before
  const auto stream = MemoryReadStream(data, size);
  const int result = reader(stream.get(), text, log);

  Require(text.size() <= kDateTextMax, "DateText longer than 31 bytes", result);
  Require(text.find('\0') == DateText::npos, "zero byte in DateText", result);
  if (result == 0) {
    Require(log.lines.empty(), "log line on success", result);
    return;
  }
  // This check must come before the last one, which takes the front of the list; likewise the code
  // must be found before its line is read.
  Require(log.lines.size() == 1, "not exactly one log line on failure", result);
  Require(text.empty(), "DateText not empty on failure", result);
  const auto line = lines.find(result);
  Require(line != lines.end(), "unknown result code", result);
  Require(log.lines.front() == line->second, "wrong line for the result code", result);
}

}  // namespace shotdater::fuzz
