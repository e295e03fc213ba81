// Whole text files on Windows: the read-only attribute refuses the write, the old contents stay
// whole, and nothing is left beside the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/temp_folder.h"
#include "win32_test_support.h"

namespace shotdater {
namespace {

using test::Names;
using test::TempFolder;

// The second write meets an existing hidden file. The attribute must survive, which a plain swap
// for a newly created file would not ensure.
TEST(WriteWholeFile, ReplacesAndKeepsAttributes) {
  TempFolder temp;
  const std::string path = temp / "Shotdater.ini";
  ASSERT_TRUE(WriteWholeFile(path, "[System]\r\nx=1\r\n"));
  ASSERT_TRUE(test::AddAttributes(path, FILE_ATTRIBUTE_HIDDEN));
  // One byte longer than the first text, so the read below tells the new contents from the old.
  ASSERT_TRUE(WriteWholeFile(path, "[System]\r\nx=22\r\n"));
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "[System]\r\nx=22\r\n");
  EXPECT_NE(test::AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
  // The full listing would show a temporary file left behind by either write.
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"Shotdater.ini"});
}

TEST(WriteWholeFile, ReadOnlyFileRefuses) {
  TempFolder temp;
  const std::string file = temp.Write("Shotdater.ini", "[System]\r\nx=1\r\n");
  ASSERT_TRUE(test::AddAttributes(file, FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WriteWholeFile(file, "new"));
  // Read with the test's own helper, so the check does not depend on ReadWholeFile.
  EXPECT_EQ(test::ReadAll(file), test::Bytes({'[', 'S', 'y', 's', 't', 'e', 'm', ']', '\r', '\n',
                                              'x', '=', '1', '\r', '\n'}));

  // Two more targets that must fail: a path whose parent does not exist, and a folder. The final
  // listing shows that the parent was not created and the folder was not replaced.
  const std::string folder = temp.MakeFolder("表");
  EXPECT_FALSE(WriteWholeFile(temp / "missing/Shotdater.ini", "new"));
  EXPECT_FALSE(WriteWholeFile(folder, "new"));
  EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"Shotdater.ini", "表"}));
}

TEST(ReadWholeFile, FailsForFoldersAndMissingFiles) {
  TempFolder temp;
  // Filled beforehand, so that finding it empty after the failed read proves the function clears
  // it.
  std::string contents = "left over";
  EXPECT_FALSE(ReadWholeFile(temp.MakeFolder("folder.ini"), contents));
  EXPECT_TRUE(contents.empty());
  EXPECT_FALSE(ReadWholeFile(temp / "missing.ini", contents));
  // An empty file is a success with empty contents; only the return value tells it from a failure.
  EXPECT_TRUE(ReadWholeFile(temp.Write("empty.ini", ""), contents));
  EXPECT_TRUE(contents.empty());
}

}  // namespace
}  // namespace shotdater
