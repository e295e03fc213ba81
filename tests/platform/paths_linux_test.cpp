/*
 * Holds the path helpers to POSIX rules, where a backslash or colon is an ordinary character of a
 * name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"

namespace shotdater {
namespace {

TEST(PathsPosix, OnlySlashDelimits) {
  EXPECT_EQ(PathDelimiter(), '/');
  EXPECT_FALSE(IsPathDelimiter('\\'));
  EXPECT_FALSE(IsPathDelimiter(':'));
  EXPECT_EQ(ExtractFileName("C:\\photos\\a.jpg"), "C:\\photos\\a.jpg");
  // The backslash after the dot ends nothing.
  EXPECT_EQ(ExtractFileExt("dir.d\\name"), ".d\\name");
  EXPECT_EQ(IncludeTrailingPathDelimiter("photos\\"), "photos\\/");
}

}  // namespace
}  // namespace shotdater
