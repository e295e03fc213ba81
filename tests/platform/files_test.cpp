// Files and folders as both systems tell them apart, and the identity of a folder.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/files.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::kDelimiter;
using test::TempFolder;

TEST(FileTests, FoldersFilesAndWhatIsNeither) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  const std::string folder = temp.MakeFolder("folder.jpg");
  struct Case {
    std::string path;
    bool folder;
    bool file;
  };
  const std::array<Case, 8> cases{{
      {file, false, true},
      {folder, true, false},
      {folder + kDelimiter, true, false},
      {temp / "missing.jpg", false, false},
      {temp / "missing/a.jpg", false, false},
      {file + kDelimiter + "a.jpg", false, false},
      {"", false, false},
      // A device is an entry that is no folder; opening it as a photo is refused.
      {test::kDevice, false, true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryExists(c.path), c.folder);
    EXPECT_EQ(FileExists(c.path), c.file);
  }
}

TEST(GetFolderId, SameForEverySpellingOfAFolder) {
  TempFolder temp;
  const std::string a = temp.MakeFolder("表");
  const std::string b = temp.MakeFolder("한국");
  FolderId idA;
  ASSERT_TRUE(GetFolderId(a, idA));
  for (const std::string& spelling :
       {a + kDelimiter, temp.Path() + "/表/", a + kDelimiter + "." + kDelimiter,
        temp.Path() + kDelimiter + "한국" + kDelimiter + ".." + kDelimiter + "表"}) {
    SCOPED_TRACE(spelling);
    FolderId id;
    ASSERT_TRUE(GetFolderId(spelling, id));
    EXPECT_EQ(id, idA);
  }
  FolderId idB;
  FolderId idTemp;
  ASSERT_TRUE(GetFolderId(b, idB));
  ASSERT_TRUE(GetFolderId(temp.Path(), idTemp));
  EXPECT_FALSE(idA == idB);
  EXPECT_FALSE(idA == idTemp);
  FolderId missing;
  EXPECT_FALSE(GetFolderId(temp / "missing", missing));
  EXPECT_FALSE(GetFolderId(temp.Path() + kDelimiter + std::string(33'000, 'a'), missing));
}

}  // namespace
}  // namespace shotdater
