// A folder's listing, and what it says of the names it may hold: a wrong "not held" would have
// an earlier backup replaced without being looked for, so every name it holds must be found,
// in any case of its ASCII letters, and only names that differ in nothing else go unlooked-for.

#include "batch/folder_listing.h"
#include "batch/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

namespace shotdater {
namespace {

// One order on every system: letters of either case as one, then code point order; digits and
// letters before "_", as NTFS lists them.
TEST(NameOrder, CaseInsensitiveThenByCodePoint) {
  struct Case {
    std::string_view a;
    std::string_view b;
    bool before;
  };
  const std::array<Case, 12> cases{{
      {"a.jpg", "B.jpg", true},
      {"B.jpg", "a.jpg", false},
      {"IMG_1.JPG", "img_2.jpg", true},
      {"A.jpg", "a.jpg", true},  // the same but for case: by code point
      {"a.jpg", "A.jpg", false},
      {"a.jpg", "a.jpg", false},
      {"Z.jpg", "_x.jpg", true},
      {"9.jpg", "A.jpg", true},
      {"ab", "abc", true},
      {"\xC3\xA9.jpg",
       "\xC3\x89"
       "2.jpg",
       true},                                   // é and É are one letter
      {"\xD0\xB2.jpg", "\xD0\x91.jpg", false},  // в after Б
      {"\xE5\x86\x99.jpg", "\xFF.jpg", true},   // a stray byte after every character
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(NameBefore(c.a, c.b), c.before) << c.a << " / " << c.b;
  }
}

// A folder's entries come out in that order whatever order the system listed them in.
TEST(FolderListing, ListsInTheOneNameOrder) {
  test::TempFolder folder;
  std::vector<std::string> expected{
      "1.jpg",
      "a.jpg",
      "B.jpg",
      "img_03372.jpg",
      "IMG_14505.JPG",
      "IMG_18569.JPG",
      "Z.jpg",
      "_x.jpg",
      "\xC3\xA9.jpg",
      "\xC3\x89"
      "2.jpg",
      "\xE5\x86\x99\xE7\x9C\x9F.jpg",
  };
  // Made in another order than either the result or the alphabet.
  for (const std::size_t i : {5u, 2u, 9u, 0u, 7u, 3u, 10u, 1u, 8u, 6u, 4u}) {
    folder.Write(expected[i], std::string("x"));
  }
  const FolderListing listing(folder.Path() + "/");
  std::vector<std::string> listed;
  listing.Each([&](std::string_view name, bool) {
    listed.emplace_back(name);
    return true;
  });
  EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace shotdater
