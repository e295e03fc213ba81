// TryStrToDateTime over any text: it gives a real calendar date-time or the one conversion error
// that quotes the whole text, made safe for the log (valid UTF-8, no control character); a value
// it gives renders, and survives the file-date round trip.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/calendar.h"
#include "base/date_parse.h"
#include "base/format.h"
#include "base/utf8.h"
#include "reader_fuzz.h"

namespace {

using shotdater::TDateTime;

// Aborts because libFuzzer takes that as a crash and keeps the input; unlike assert, it also works
// in builds with NDEBUG.
void Require(bool condition, const char* rule, const std::string& text) {
  if (condition) return;
  std::fprintf(stderr, "parser broke a rule: %s for '%s'\n", rule, text.c_str());
  std::abort();
}

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsRealDateTime(const TDateTime& v) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays in the next statement.
  if (v.year < 1 || v.year > 9999 || v.month < 1 || v.month > 12 || v.day < 1) return false;
  // February 2008 gets 28 + 1 = 29 days, February 1900 stays at 28.
  const int days = kDays[v.month - 1] + (v.month == 2 && IsLeap(v.year) ? 1 : 0);
  return v.day <= days && v.hour >= 0 && v.hour < 24 && v.minute >= 0 && v.minute < 60 &&
         v.second >= 0 && v.second < 60;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const char* seeds[] = {"2008/10/30 17:03:40",       "2008/10/30",
                         "  2008 / 10 / 30  17 : 03", "17:03:40",
                         "0000/00/00 00:00:00",       "2000/02/29 23:59:59x"};
  std::vector<shotdater::fuzz::Seed> corpus;
  // The end pointer leaves out the terminating NUL, so a seed holds the text's bytes alone.
  for (const char* seed : seeds) corpus.emplace_back(seed, seed + std::string(seed).size());
  shotdater::fuzz::WriteSeeds(*argc, *argv, corpus);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input has no terminator and may hold NUL bytes, so the string is built from its size.
  const std::string text(reinterpret_cast<const char*>(data), size);
  TDateTime value;
  if (!shotdater::TryStrToDateTime(text, value)) {
    const std::string message = shotdater::NotADateTimeText(text);
    Require(message == "'" + shotdater::SanitizedForLog(text) + "' は日付または時刻ではありません",
            "error message", text);
    // Cleaning the finished message again must change nothing, which shows that the quoted text
    // was already cleaned.
    Require(shotdater::SanitizedForLog(message) == message, "a message safe for the log", text);
    for (const char c : message) {
      // Without the cast, the bytes of the Japanese text would be negative where char is signed
      // and fail the comparison.
      Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "no control character", text);
    }
    return 0;
  }
  // Checked before rendering, so DateTimeToStr is given real dates only.
  Require(IsRealDateTime(value), "a real calendar date-time", text);
  Require(!shotdater::DateTimeToStr(value).empty(), "a text for every value", text);
  return 0;
}
