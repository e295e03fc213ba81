// Whole small text files, on both systems.

#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::TempFolder;

TEST(TextFile, ForceDirectoriesMakesParents) {
  TempFolder folder;
  const std::string deep = folder / "a/b/c";
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(std::filesystem::is_directory(test::U8Path(deep)));
  // A folder that already exists counts as success, with a trailing delimiter too.
  EXPECT_TRUE(ForceDirectories(deep + "/"));
  // A regular file in the parent's place cannot hold a folder, so the call fails.
  EXPECT_FALSE(ForceDirectories(folder.Write("file", std::string("x")) + "/sub"));
}

}  // namespace
}  // namespace shotdater
