// Paths on Windows: "\", "/" and ":" delimit, "\" is appended; upper-casing of UTF-8 names;
// the settings file beside the executable.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/paths.h"

namespace shotdater {
namespace {

struct PathCase {
  const char* path;
  const char* name;
  const char* ext;
  const char* withoutExt;
};

TEST(PathsWin32, BackslashSlashAndColonDelimit) {
  const std::array<PathCase, 8> cases{{
      {R"(C:\写真\表.JPG)", "表.JPG", ".JPG", R"(C:\写真\表)"},
      {R"(C:\写真.jpg\表)", "表", "", R"(C:\写真.jpg\表)"},
      {R"(C:\photos/2008\IMG_0001.cr2)", "IMG_0001.cr2", ".cr2", R"(C:\photos/2008\IMG_0001)"},
      {"C:IMG_0001.JPEG", "IMG_0001.JPEG", ".JPEG", "C:IMG_0001"},
      {R"(\\server\share\a.b\c.jpg)", "c.jpg", ".jpg", R"(\\server\share\a.b\c)"},
      {R"(D:\)", "", "", R"(D:\)"},
      {R"(C:\한국어\사진.Jpeg)", "사진.Jpeg", ".Jpeg", R"(C:\한국어\사진)"},
      {"C:\\\xF0\x9F\x93\xB7.jpg", "\xF0\x9F\x93\xB7.jpg", ".jpg", "C:\\\xF0\x9F\x93\xB7"},
  }};
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(RemoveFileExt(c.path), c.withoutExt);
  }
  EXPECT_EQ(PathDelimiter(), '\\');
  // 表 ends in the byte 0x5C in code page 932; in UTF-8 no trail byte is a "\".
  EXPECT_EQ(IncludeTrailingPathDelimiter(R"(C:\写真\表)"), R"(C:\写真\表\)");
  EXPECT_EQ(IncludeTrailingPathDelimiter(R"(D:\)"), R"(D:\)");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:/photos/"), "C:/photos/");
}

TEST(UpperCase, MapsLettersOfEveryScriptAndKeepsOtherBytes) {
  const std::array<std::pair<std::string, std::string>, 7> cases{{
      {".jpg", ".JPG"},
      {".Jpeg", ".JPEG"},
      {".cr2", ".CR2"},
      {"表.jpg", "表.JPG"},
      {"\xEF\xBD\x8A\xEF\xBD\x90\xEF\xBD\x87", "\xEF\xBC\xAA\xEF\xBC\xB0\xEF\xBC\xA7"},  // ｊｐｇ
      {"\xC3\xA9t\xC3\xA9.jpg", "\xC3\x89T\xC3\x89.JPG"},                                // été
      {"\xFF.jpg", "\xFF.JPG"},  // no UTF-8: ASCII letters alone
  }};
  for (const auto& [text, upper] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(UpperCase(text), upper);
  }
}

}  // namespace
}  // namespace shotdater
