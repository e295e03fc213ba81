#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "listed_entries.h"
#include "platform/file_id.h"
#include "platform/folder_search.h"
#include "platform/photo_file.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;

struct Seen {
  bool isFolder;
  bool isLink;
  FileId seen;
  friend bool operator==(const Seen&, const Seen&) = default;
};
using test::List;
using test::TempFolder;

// A link is told as a link, never by what it leads to, and a folder by the identity its entry
// has; the rest of the listing is in folder_search_test.cpp.
TEST(FolderSearch, TellsLinksAsLinksAndFoldersByTheirIdentity) {
  TempFolder temp;
  temp.Write("a.jpg", "x");
  temp.Write("sub.jpg/inner.jpg", "x");
  fs::create_symlink("sub.jpg", test::U8Path(temp / "to_sub"));
  fs::create_symlink("a.jpg", test::U8Path(temp / "to_file"));
  fs::create_symlink("missing", test::U8Path(temp / "dangling"));
  FileId subId;
  ASSERT_TRUE(GetFileId(temp / "sub.jpg", subId));

  const std::map<std::string, Seen> expected{
      {"a.jpg", {false, false, {}}},   {"sub.jpg", {true, false, subId}},
      {"to_sub", {false, true, {}}},   {"to_file", {false, true, {}}},
      {"dangling", {false, true, {}}},
  };
  for (const bool held : {false, true}) {
    const PhotoFolder folder(temp.Path() + "/");
    std::unique_ptr<FolderSearch> search = held ? std::make_unique<FolderSearch>(folder)
                                                : std::make_unique<FolderSearch>(temp.Path() + "/");
    std::map<std::string, Seen> entries;
    FolderEntry entry;
    while (search->Next(entry)) {
      if (entry.name != "." && entry.name != "..") {
        entries[entry.name] = {entry.isFolder, entry.isLink, entry.seen};
      }
    }
    EXPECT_FALSE(search->Failed()) << held;
    EXPECT_TRUE(entries == expected) << held;
  }
}

// A folder named without its trailing delimiter is still the folder, never a pattern.
TEST(FolderSearch, AFileNamedWithoutADelimiterIsNoFolder) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  EXPECT_TRUE(List(file).empty());
}

}  // namespace
}  // namespace shotdater
