#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "listed_entries.h"
#include "platform/folder_search.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::List;
using test::TempFolder;

// Links to folders count as folders, other links as files; the rest of the listing is in
// folder_search_test.cpp.
TEST(FolderSearch, TellsLinksByWhatTheyLeadTo) {
  TempFolder temp;
  temp.Write("a.jpg", "x");
  temp.Write("sub.jpg/inner.jpg", "x");
  fs::create_symlink("sub.jpg", test::U8Path(temp / "to_sub"));
  fs::create_symlink("a.jpg", test::U8Path(temp / "to_file"));
  fs::create_symlink("missing", test::U8Path(temp / "dangling"));

  std::map<std::string, bool> entries = List(temp.Path() + "/");
  const std::map<std::string, bool> expected{
      {"a.jpg", false},   {"sub.jpg", true},   {"to_sub", true},
      {"to_file", false}, {"dangling", false},
  };
  EXPECT_EQ(entries, expected);
}

// A folder named without its trailing delimiter is still the folder, never a pattern.
TEST(FolderSearch, AFileNamedWithoutADelimiterIsNoFolder) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  EXPECT_TRUE(List(file).empty());
}

}  // namespace
}  // namespace shotdater
