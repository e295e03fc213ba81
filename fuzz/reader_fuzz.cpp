/*
 * Feeds one input to a reader through a memory stream and aborts the process when the result
 * breaks a rule shared by the photo readers. FuzzReader checks either the failure line or the shot
 * time, and both paths report through Require. WriteSeeds is separate and runs once at start,
 * before the inputs.
 */
#include "reader_fuzz.h"
#include "base/date_parse.h"
#include "base/read_stream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace shotdater::fuzz {

namespace {

void Require(bool condition, const char* rule, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "reader broke a rule: %s (%s)\n", rule, what.c_str());
  std::abort();
}

}  // namespace

void WriteSeeds(int argc, char** argv, const std::vector<Seed>& seeds) {
  namespace fs = std::filesystem;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::error_code error;
    // With the error_code overload a path that cannot be examined counts as no folder instead of
    // throwing.
    if (!fs::is_directory(argv[i], error)) continue;
    for (std::size_t k = 0; k < seeds.size(); ++k) {
      // The names are fixed, so a later start overwrites the same seed files rather than adding
      // more.
      std::ofstream out(fs::path(argv[i]) / ("seed-" + std::to_string(k)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seeds[k].data()),
                static_cast<std::streamsize>(seeds[k].size()));
    }
    return;
  }
}

void FuzzReader(PhotoReader reader, const FailureLines& lines, const std::uint8_t* data,
                std::size_t size) {
  const auto stream = MemoryReadStream(data, size);
  const ReadResult result = reader(*stream);
  if (!result) {
    const std::string line = MessageText(result.Failure());
    Require(KindOf(result.Failure()) == LineKind::kFailure, "a reader's line is a failure", line);
    Require(lines.count(line) == 1, "a line the reader has no step for", line);
    return;
  }
  const ShotTime& time = result.Time();
  Require(time.text.size() <= kDateTextMax, "date text longer than 31 bytes", time.text);
  Require(time.text.find('\0') == DateText::npos, "zero byte in the date text", time.text);
  TDateTime parsed;
  const bool parses = TryStrToDateTime(time.text, parsed);
  // Parsing and having a local time must agree in both directions; the values are compared only
  // when both exist.
  Require(parses == time.local.has_value() && (!parses || *time.local == parsed),
          "a local time that is not the text's", time.text);
}

}  // namespace shotdater::fuzz
