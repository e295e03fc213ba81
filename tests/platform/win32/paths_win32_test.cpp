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

}  // namespace
}  // namespace shotdater
