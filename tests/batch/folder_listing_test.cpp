// A folder's listing, and what it says of the names it may hold: a wrong "not held" would have
// an earlier backup replaced without being looked for, so every name it holds must be found,
// in any case of its ASCII letters, and only names that differ in nothing else go unlooked-for.

#include "batch/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <set>
#include <string>

#include "support/temp_folder.h"

namespace shotdater {
namespace {

std::string Folded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

TEST(FolderListing, MayHoldTheNamesItHoldsInAnyAsciiCase) {
  test::TempFolder folder;
  for (const char* name : {"IMG_0001_JPG.bak", "img_0002_jpg.BAK", "写真_JPG.bak", "Ärger_JPG.bak",
                           "a", "IMG_0003.JPG"}) {
    folder.Write(name, test::Bytes{1});
  }
  folder.MakeFolder("IMG_0004_JPG.bak");
  const FolderListing listing(folder.Path() + "/");
  ASSERT_FALSE(listing.Failed());
  struct Case {
    const char* name;
    bool mayHold;
  };
  const std::array<Case, 14> cases{{
      {"IMG_0001_JPG.bak", true},
      {"img_0001_jpg.BAK", true},  // a file system that ignores case holds it
      {"IMG_0002_JPG.bak", true},
      {"写真_JPG.bak", true},
      {"写真_jpg.BAK", true},
      {"Ärger_jpg.bak", true},
      {"ärger_JPG.bak", false},    // only ASCII letters are folded
      {"IMG_0004_JPG.bak", true},  // a folder of that name counts too
      {"A", true},
      {"IMG_0001_JPG.ba", false},
      {"IMG_0001_JPG.bak2", false},
      {"IMG_0005_JPG.bak", false},
      {"", false},
      {"b", false},
  }};
  for (const Case& c : cases) EXPECT_EQ(listing.MayHold(c.name), c.mayHold) << c.name;
}

TEST(FolderListing, AnEmptyOrUnreadableFolderHoldsNothing) {
  test::TempFolder folder;
  const FolderListing empty(folder.MakeFolder("empty") + "/");
  EXPECT_FALSE(empty.Failed());
  EXPECT_FALSE(empty.MayHold("IMG_0001_JPG.bak"));
  const FolderListing missing(folder.Path() + "/missing/");
  EXPECT_TRUE(missing.Failed());
  EXPECT_FALSE(missing.MayHold("IMG_0001_JPG.bak"));
}

// Many names of one shape, as a card's, against a plain set: the sorted index must find every
// one and no other.
TEST(FolderListing, ManyNamesAgreeWithASet) {
  test::TempFolder folder;
  std::mt19937 random(20081030);
  std::set<std::string> held;
  for (int i = 0; i < 600; ++i) {
    std::string name = "IMG_" + std::to_string(random() % 5000) + (random() % 2 ? "_JPG" : "_jpg");
    name += random() % 3 ? ".bak" : ".BAK";
    if (held.insert(Folded(name)).second) folder.Write(name, test::Bytes{});
  }
  const FolderListing listing(folder.Path() + "/");
  for (int n = 0; n < 5000; ++n) {
    for (const char* tail : {"_JPG.bak", "_jpg.BAK"}) {
      const std::string name = "IMG_" + std::to_string(n) + tail;
      EXPECT_EQ(listing.MayHold(name), held.count(Folded(name)) == 1) << name;
    }
  }
}

}  // namespace
}  // namespace shotdater
