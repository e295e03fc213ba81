/*
 * Checks how a path is split into name and extension and how a closing delimiter is added. The
 * three splitting functions run on the same paths, so their results must agree with each other.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace shotdater {
namespace {

// In each row withoutExt followed by ext gives path again.
struct PathCase {
  const char* path;
  const char* name;
  const char* ext;
  const char* withoutExt;
};

// Paths with "/", which every platform takes as a delimiter.
TEST(Paths, SplitNameAndExtension) {
  // The extension starts at the last dot after the last delimiter, even when that dot comes first,
  // so ".hidden" is all extension. A dot in a folder's name does not count.
  const std::array<PathCase, 16> cases{{
      {"/photos/IMG_0001.JPG", "IMG_0001.JPG", ".JPG", "/photos/IMG_0001"},
      {"img_0002.jpg", "img_0002.jpg", ".jpg", "img_0002"},
      {"/photos/photo.jpg.bak", "photo.jpg.bak", ".bak", "/photos/photo.jpg"},
      {"/photos/.hidden", ".hidden", ".hidden", "/photos/"},
      {"/photos/dir.jpg/name", "name", "", "/photos/dir.jpg/name"},
      {"/photos/dir.jpg/", "", "", "/photos/dir.jpg/"},
      {"a/", "", "", "a/"},
      {"/", "", "", "/"},
      {"", "", "", ""},
      {".", ".", ".", ""},
      {"..", "..", ".", "."},
      {"/photos/.", ".", ".", "/photos/"},
      {"/photos/..", "..", ".", "/photos/."},
      {"name.", "name.", ".", "name"},
      {"/写真/旅行.JPEG", "旅行.JPEG", ".JPEG", "/写真/旅行"},
      {"IMG_0001.CR2", "IMG_0001.CR2", ".CR2", "IMG_0001"},
  }};
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(RemoveFileExt(c.path), c.withoutExt);
  }
}

TEST(Paths, IncludeTrailingPathDelimiter) {
  // The delimiter added is the system's own, but a closing "/" is kept as it is. An empty path
  // becomes the delimiter alone.
  const std::string d(1, PathDelimiter());
  EXPECT_TRUE(IsPathDelimiter(PathDelimiter()));
  EXPECT_TRUE(IsPathDelimiter('/'));
  EXPECT_EQ(IncludeTrailingPathDelimiter("photos"), "photos" + d);
  EXPECT_EQ(IncludeTrailingPathDelimiter("photos" + d), "photos" + d);
  EXPECT_EQ(IncludeTrailingPathDelimiter("photos/"), "photos/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/"), "/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), d);
  EXPECT_EQ(IncludeTrailingPathDelimiter("/写真"), "/写真" + d);
}

}  // namespace
}  // namespace shotdater
