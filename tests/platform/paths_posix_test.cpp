/*
 * Checks the path functions where POSIX has its own rules: "/" is the delimiter while a backslash
 * or a colon is an ordinary character, and UpperCase follows the character locale in force. Each
 * UpperCase test sets its locale first.
 */
#include <gtest/gtest.h>
#include <langinfo.h>

#include <array>
#include <string>

#include "platform/paths.h"
#include "support/scoped_env.h"

namespace shotdater {
namespace {

TEST(PathsPosix, OnlySlashDelimits) {
  EXPECT_EQ(PathDelimiter(), '/');
  EXPECT_FALSE(IsPathDelimiter('\\'));
  EXPECT_FALSE(IsPathDelimiter(':'));
  EXPECT_EQ(ExtractFileName("C:\\photos\\a.jpg"), "C:\\photos\\a.jpg");
  // With no delimiter after the last dot, the extension runs on through the backslash.
  EXPECT_EQ(ExtractFileExt("dir.d\\name"), ".d\\name");
  EXPECT_EQ(IncludeTrailingPathDelimiter("photos\\"), "photos\\/");
}

struct UpperCaseCase {
  const char* text;
  const char* expected;
};

TEST(UpperCase, FollowsTheCharacterLocale) {
  test::ScopedLocale locale("C.UTF-8");
  if (!locale.Ok()) GTEST_SKIP() << "C.UTF-8 is not installed";
  // The literals are split because a hex escape swallows every hex digit after it, so "\xFFb"
  // would be one escape.
  const std::array<UpperCaseCase, 9> cases{{
      {".jpg", ".JPG"},
      {".Jpeg", ".JPEG"},
      {".cr2", ".CR2"},
      {"", ""},
      {"写真_ｊｐｇ.jpg", "写真_ＪＰＧ.JPG"},
      {"äöü ß é", "ÄÖÜ ß É"},
      {"かな カナ 漢字", "かな カナ 漢字"},
      // Bytes that are no UTF-8 are kept, and the text after them is still upper-cased.
      {"a\xFF"
       "b\xE5"
       "c\x80"
       "d",
       "A\xFF"
       "B\xE5"
       "C\x80"
       "D"},
      {"x\xE3\x81", "X\xE3\x81"},
  }};
  for (const UpperCaseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UpperCase(c.text), c.expected);
  }
}

TEST(UpperCase, KeepsBytesUnderTheCLocale) {
  test::ScopedLocale locale("C");
  ASSERT_TRUE(locale.Ok());
  EXPECT_EQ(UpperCase("photo.jpg \xC3\xA4"), "PHOTO.JPG \xC3\xA4");
}

TEST(UpperCase, ReadsTheLocalesEncoding) {
  test::ScopedLocale locale("de_DE");
  // The name de_DE does not settle the encoding, so the locale now in force is asked; in UTF-8 a
  // lone 0xE4 would be no character.
  if (!locale.Ok() || std::string(nl_langinfo(CODESET)) != "ISO-8859-1") {
    GTEST_SKIP() << "de_DE in ISO-8859-1 is not installed";
  }
  // ä in Latin-1 is one byte, 0xE4; its capital is 0xC4.
  EXPECT_EQ(UpperCase("b\xE4r.jpg"), "B\xC4R.JPG");
}

}  // namespace
}  // namespace shotdater
