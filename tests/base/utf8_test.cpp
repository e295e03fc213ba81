#include "base/utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace shotdater {
namespace {

// U+FFFD, the replacement character.
constexpr std::string_view kR = "\xEF\xBF\xBD";

// Every control character and every byte that begins no character is shown as an escape, and
// nothing else is touched; what comes out is valid UTF-8 without a control character.
TEST(EscapedForLog, ShowsControlsAndStrayBytesAsEscapes) {
  struct Case {
    std::string_view name;
    std::string_view expected;
  };
  const std::array<Case, 16> cases{{
      {"IMG_0001.JPG", "IMG_0001.JPG"},
      {"写真 📷 é.jpg", "写真 📷 é.jpg"},
      {"C:\\DCIM\\a\\x41.jpg", "C:\\DCIM\\a\\x41.jpg"},  // a backslash stays as it is
      {"a\nb", "a\\nb"},
      {"a\rb\tc", "a\\rb\\tc"},
      {std::string_view("nul\0.jpg", 8), "nul\\x00.jpg"},
      {"\x01\x1f", "\\x01\\x1f"},
      {"esc\x1b[2J", "esc\\x1b[2J"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xC2\x80 \xC2\x85 \xC2\x9F", "c1 \\u0080 \\u0085 \\u009f"},
      {"\xC2\xA0 stays", "\xC2\xA0 stays"},  // U+00A0 is no control character
      {"sep\xE2\x80\xA8par\xE2\x80\xA9", "sep\\u2028par\\u2029"},
      {"latin1-\xE9\xE8", "latin1-\\xe9\\xe8"},
      {"cut \xE5\x86", "cut \\xe5\\x86"},
      {"surrogate \xED\xA0\x80", "surrogate \\ud800"},  // a lone UTF-16 unit of a Windows name
      {"long \xC0\xAF \xFF", "long \\xc0\\xaf \\xff"},
  }};
  for (const Case& c : cases) {
    const std::string shown = EscapedForLog(c.name);
    EXPECT_EQ(shown, c.expected) << c.name;
    EXPECT_TRUE(IsValidUtf8(shown)) << c.name;
  }
}

TEST(SanitizedForLog, KeepsValidTextAndReplacesEverythingElse) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string expected;
  };
  using std::string_view_literals::operator""sv;
  const std::string r(kR);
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

// One decoder for every reader of UTF-8: strict for text from outside, and with surrogates for
// the settings file's UTF-16 units that pair with nothing.
TEST(DecodeUtf8, TakesWhatIsValidAndSurrogatesOnlyWhenAsked) {
  struct Case {
    const char* name;
    std::string_view text;
    std::size_t length;          // 0: no character
    char32_t codePoint;          // when length is not 0
    std::size_t withSurrogates;  // the length when surrogates are taken
  };
  using std::string_view_literals::operator""sv;
  const std::array<Case, 11> cases{{
      {"empty", ""sv, 0, 0, 0},
      {"ASCII", "a"sv, 1, U'a', 1},
      {"a zero byte", "\0"sv, 1, 0, 1},
      {"two bytes", "\xC3\xA9"sv, 2, U'\u00E9', 2},
      {"three bytes", "写"sv, 3, U'\u5199', 3},
      {"four bytes", "📷"sv, 4, U'\U0001F4F7', 4},
      {"overlong", "\xC0\x80"sv, 0, 0, 0},
      {"cut short", "\xE5\x86"sv, 0, 0, 0},
      {"a continuation byte first", "\x80"sv, 0, 0, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"sv, 0, 0, 0},
      {"a surrogate", "\xED\xA0\x80"sv, 0, 0xD800, 3},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char32_t codePoint = 0xFFFF;
    EXPECT_EQ(DecodeUtf8(c.text, codePoint), c.length);
    if (c.length != 0) {
      EXPECT_EQ(codePoint, c.codePoint);
    }
    EXPECT_EQ(IsValidUtf8(c.text), c.length == c.text.size());
    EXPECT_EQ(DecodeUtf8(c.text, codePoint, true), c.withSurrogates);
    if (c.withSurrogates != 0) {
      EXPECT_EQ(codePoint, c.length != 0 ? c.codePoint : char32_t{0xD800});
      std::string written;
      AppendUtf8(written, codePoint);
      EXPECT_EQ(written, c.text);
    }
  }
}

// The one way to UTF-16, for the wide Win32 functions and for UTF-16 settings files: the whole
// text always, and whether it was valid UTF-8.
TEST(AppendUtf16, ConvertsTheWholeTextAndTellsWhetherItWasValid) {
  struct Case {
    const char* name;
    std::string_view text;
    std::u16string expected;
    bool valid;
  };
  using std::string_view_literals::operator""sv;
  const std::array<Case, 10> cases{{
      {"empty", ""sv, u"", true},
      {"ASCII and a zero byte", "a\0b"sv, std::u16string(u"a\0b", 3), true},
      {"two and three bytes", "é写"sv, u"\u00E9\u5199", true},
      {"beyond U+FFFF: a surrogate pair", "📷"sv, u"\xD83D\xDCF7", true},
      {"the last code point", "\xF4\x8F\xBF\xBF"sv, u"\xDBFF\xDFFF", true},
      {"a surrogate kept as its own code", "a\xED\xA0\x80"sv, u"a\xD800", false},
      {"a low surrogate alone", "\xED\xB0\x80"sv, u"\xDC00", false},
      {"a byte that begins nothing", "a\xFF!"sv, u"a\uFFFD!", false},
      {"cut short: one U+FFFD a byte", "\xE5\x86"sv, u"\uFFFD\uFFFD", false},
      {"overlong", "\xC0\xAF!"sv, u"\uFFFD\uFFFD!", false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string out = u"<";
    EXPECT_EQ(AppendUtf16(out, c.text), c.valid);
    EXPECT_EQ(out, u"<" + c.expected);
    // Taking surrogates kept as their own code, only bytes that begin nothing are invalid.
    std::u16string kept;
    const bool byteBeginsNothing = c.expected.find(u'\uFFFD') != std::u16string::npos;
    EXPECT_EQ(AppendUtf16(kept, c.text, true), !byteBeginsNothing);
    EXPECT_EQ(kept, c.expected);
  }
}

// The one way back from UTF-16: pairs are their code point, a surrogate that pairs with nothing
// is kept as its own code, and AppendUtf16 gives back the very units (a Windows name that holds
// one names the same file again).
TEST(AppendUtf8OfUtf16, PairsJoinedUnpairedSurrogatesKeptAndTheUnitsComeBack) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string_view expected;
  };
  using std::string_view_literals::operator""sv;
  const std::array<Case, 8> cases{{
      {"empty", u"", ""sv},
      {"ASCII and a zero unit", std::u16string(u"a\0b", 3), "a\0b"sv},
      {"two and three bytes", u"\u00E9\u5199", "é写"sv},
      {"a pair", u"\xD83D\xDCF7", "📷"sv},
      {"a high surrogate alone",
       u"a\xD800"
       u"b",
       "a\xED\xA0\x80"
       "b"sv},
      {"a high surrogate last", u"a\xD83D", "a\xED\xA0\xBD"sv},
      {"a low surrogate alone", u"\xDC00x", "\xED\xB0\x80x"sv},
      {"low before high: two units alone", u"\xDCF7\xD83D", "\xED\xB3\xB7\xED\xA0\xBD"sv},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "<";
    AppendUtf8OfUtf16(out, c.units);
    EXPECT_EQ(out, "<" + std::string(c.expected));
    std::u16string back;
    EXPECT_TRUE(AppendUtf16(back, c.expected, true));
    EXPECT_EQ(back, c.units);
  }
}

}  // namespace
}  // namespace shotdater
