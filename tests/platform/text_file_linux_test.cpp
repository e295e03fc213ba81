// Whole-file reading and writing under the settings file: refusals and what a rewrite keeps.

#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::ReadText;
using test::TempFolder;

// The mask drops the file type that st_mode also carries, so that the result compares with a plain
// 0640. If stat fails, the zeroed struct yields 0.
mode_t Mode(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(TextFile, WriteCreatesAndReplaces) {
  TempFolder folder;
  const std::string path = folder / "設定.ini";
  ASSERT_TRUE(WriteWholeFile(path, "one\n"));
  EXPECT_EQ(ReadText(path), "one\n");
  // Set between the two writes, so that finding 0640 afterwards shows that the rewrite kept the
  // mode.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // The length is passed because the text holds a zero byte, at which a plain literal would end as
  // "two".
  ASSERT_TRUE(WriteWholeFile(path, std::string("two\0\n", 5)));
  EXPECT_EQ(ReadText(path), std::string("two\0\n", 5));
  EXPECT_EQ(Mode(path), 0640u);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test::U8Path(folder.Path())),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(TextFile, ReadOnlyFileOrFolderRefusesTheWrite) {
  TempFolder folder;
  const std::string file = folder.Write("ro.ini", std::string("keep"));
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_FALSE(WriteWholeFile(file, "lost"));
  EXPECT_EQ(ReadText(file), "keep");

  const std::string sub = folder.MakeFolder("ro");
  // Creating a file needs write permission on its folder, which 0555 takes away.
  ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
  EXPECT_FALSE(WriteWholeFile(sub + "/a.ini", "x"));
  EXPECT_FALSE(std::filesystem::exists(test::U8Path(sub + "/a.ini")));

  // A folder already holding the name refuses the write, and so does a missing parent, which is
  // not created.
  EXPECT_FALSE(WriteWholeFile(folder.MakeFolder("dir.ini"), "x"));
  EXPECT_FALSE(WriteWholeFile(folder / "missing/a.ini", "x"));
}

TEST(TextFile, LinkStaysALink) {
  TempFolder folder;
  const std::string target = folder.Write("real/a.ini", std::string("old"));
  const std::string link = folder / "a.ini";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  // Renaming a new file over the link would pass for a write but leave "old" in the target, hence
  // both checks.
  ASSERT_TRUE(WriteWholeFile(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(test::U8Path(link)));
  EXPECT_EQ(ReadText(target), "new");
}

TEST(TextFile, ReadFailsForMissingFileAndFolder) {
  TempFolder folder;
  // Starts non-empty to show that a failed read clears the string.
  std::string contents = "x";
  EXPECT_FALSE(ReadWholeFile(folder / "none", contents));
  EXPECT_EQ(contents, "");
  EXPECT_FALSE(ReadWholeFile(folder.Path(), contents));
}

}  // namespace
}  // namespace shotdater
