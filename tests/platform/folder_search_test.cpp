// Folder listings on both systems: every entry, hidden ones included, each told folder or not.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "folder_listing.h"
#include "platform/files.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace shotdater {
namespace {

using test::kDelimiter;
using test::List;
using test::TempFolder;

// Hidden as the system hides: a leading dot on POSIX, the attributes on Windows.
void Hide(const std::string& path) {
#ifdef _WIN32
  const std::wstring wide = test::SystemPath(path);
  SetFileAttributesW(wide.c_str(), GetFileAttributesW(wide.c_str()) | FILE_ATTRIBUTE_HIDDEN |
                                       FILE_ATTRIBUTE_SYSTEM);
#else
  static_cast<void>(path);
#endif
}

TEST(FolderSearch, ListsEveryEntryAndTellsFolders) {
  TempFolder temp;
  const std::string root = temp.MakeFolder("表");
  temp.Write("表/a.jpg", "x");
  temp.Write("表/.hidden.JPG", "x");
  temp.Write("表/no_extension", "x");
  temp.Write("表/sub.jpg/inner.jpg", "x");
  temp.MakeFolder("表/.hidden_folder");
  Hide(temp.Write("表/hidden.CR2", "x"));
  Hide(temp.MakeFolder("表/hidden folder"));

  const std::map<std::string, bool> expected{
      {"a.jpg", false},         {".hidden.JPG", false}, {"no_extension", false}, {"sub.jpg", true},
      {".hidden_folder", true}, {"hidden.CR2", false},  {"hidden folder", true},
  };
  EXPECT_EQ(List(root + kDelimiter), expected);
  EXPECT_EQ(List(temp / "表/sub.jpg/"), (std::map<std::string, bool>{{"inner.jpg", false}}));
  EXPECT_TRUE(List(temp / "表/.hidden_folder/").empty());
}

TEST(FolderSearch, YieldsNothingForWhatIsNoFolder) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  EXPECT_TRUE(List(temp / "missing/").empty());
  EXPECT_TRUE(List(file + kDelimiter).empty());
  EXPECT_TRUE(List("").empty());
  EXPECT_TRUE(List(temp.Path() + kDelimiter + std::string(33'000, 'a') + kDelimiter).empty());
}

}  // namespace
}  // namespace shotdater
