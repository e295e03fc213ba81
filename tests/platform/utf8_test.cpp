/*
 * Runs a table of byte strings through SanitizedForLog and compares each result with the expected
 * text. A well-formed character that may not stand in a log gives one U+FFFD, while malformed
 * input gives one for each of its bytes.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace shotdater {
namespace {

// U+FFFD, the replacement character.
constexpr std::string_view kR = "\xEF\xBF\xBD";

TEST(SanitizedForLog, KeepsValidTextAndReplacesEverythingElse) {
  struct Case {
    const char* name;
    // The sv suffix takes the literal's full length, so "a\0b" arrives as three bytes; built from
    // a plain pointer it would end at the zero byte.
    std::string_view text;
    std::string expected;
  };
  using std::string_view_literals::operator""sv;
  const std::string r(kR);
  // The count of marks matters: C2 85 is one whole character and gives one, while ED A0 80 encodes
  // a surrogate, which UTF-8 forbids, and gives three.
  const std::array<Case, 18> cases{{
      {"empty", ""sv, ""},
      {"a date text", "2008/10/30 17:03:40"sv, "2008/10/30 17:03:40"},
      {"Japanese, a two-byte letter, an emoji", "写真 é 📷"sv, "写真 é 📷"},
      {"the replacement character itself", "\xEF\xBF\xBD"sv, r},
      {"a line feed", "a\nb"sv, "a" + r + "b"},
      {"a carriage return and a tab", "a\r\tb"sv, "a" + r + r + "b"},
      {"a zero byte", "a\0b"sv, "a" + r + "b"},
      {"escape and delete", "\x1B[m\x7F"sv, r + "[m" + r},
      {"a C1 control (next line)",
       "a\xC2\x85"
       "b"sv,
       "a" + r + "b"},
      {"line and paragraph separators", "a\xE2\x80\xA8\xE2\x80\xA9"sv, "a" + r + r},
      {"a Latin-1 byte", "caf\xE9"sv, "caf" + r},
      {"a lone continuation byte", "\x80x"sv, r + "x"},
      {"a truncated character at the end", "ab\xE5\x86"sv, "ab" + r + r},
      {"a truncated character inside", "\xE5\x86x"sv, r + r + "x"},
      {"an overlong slash", "\xC0\xAF"sv, r + r},
      {"a surrogate", "\xED\xA0\x80"sv, r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"sv, r + r + r + r},
      {"bytes that never occur", "\xFE\xFF"sv, r + r},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(SanitizedForLog(c.text), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace shotdater
