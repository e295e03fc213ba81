#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Every entry of a listing with its folder flag; a name listed twice fails the test.
std::map<std::string, bool> List(const std::string& folder) {
  std::map<std::string, bool> entries;
  FolderSearch search(folder);
  FolderEntry entry;
  while (search.Next(entry)) {
    EXPECT_TRUE(entries.emplace(entry.name, entry.isFolder).second) << entry.name;
  }
  EXPECT_FALSE(search.Next(entry));
  return entries;
}

TEST(FolderSearch, ListsEveryEntryAndTellsFolders) {
  TempFolder temp;
  temp.Write("a.jpg", "x");
  temp.Write(".hidden.JPG", "x");
  temp.Write("no_extension", "x");
  temp.Write("sub.jpg/inner.jpg", "x");
  temp.MakeFolder(".hidden_folder");
  fs::create_symlink("sub.jpg", test::U8Path(temp / "to_sub"));
  fs::create_symlink("a.jpg", test::U8Path(temp / "to_file"));
  fs::create_symlink("missing", test::U8Path(temp / "dangling"));

  std::map<std::string, bool> entries = List(temp.Path() + "/");
  // The system's own "." and ".." come through as it reports them; they are folders.
  for (const char* dots : {".", ".."}) {
    const auto found = entries.find(dots);
    if (found != entries.end()) {
      EXPECT_TRUE(found->second) << dots;
      entries.erase(found);
    }
  }
  const std::map<std::string, bool> expected{
      {"a.jpg", false},   {".hidden.JPG", false},   {"no_extension", false},
      {"sub.jpg", true},  {".hidden_folder", true}, {"to_sub", true},
      {"to_file", false}, {"dangling", false},
  };
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(List(temp / "sub.jpg"),
            (std::map<std::string, bool>{{".", true}, {"..", true}, {"inner.jpg", false}}));
}

TEST(FolderSearch, YieldsNothingForWhatIsNoFolder) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  EXPECT_TRUE(List(temp / "missing/").empty());
  EXPECT_TRUE(List(file + "/").empty());
  EXPECT_TRUE(List(file).empty());
  EXPECT_TRUE(List("").empty());
}

}  // namespace
}  // namespace shotdater
