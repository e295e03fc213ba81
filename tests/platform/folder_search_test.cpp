// Folder listings on both systems: every entry, hidden ones included, each told folder or not.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/faults.h"
#include "listed_entries.h"
#include "platform/folder_search.h"
#include "support/scoped_faults.h"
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

// A listing that cannot be opened, or fails part-way, is told from one that reached its end:
// what came before the failure is handed out, nothing after it.
TEST(FolderSearch, TellsAFailedListingFromItsEnd) {
  TempFolder temp;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) temp.Write(name, "x");
  const std::string folder = temp.Path() + kDelimiter;
  // Windows hands out the first entry with the opening of the listing, before any further read.
  const int withOpening = test::kOnWindows ? 1 : 0;
  constexpr int kAll = -1;
  struct Case {
    const char* why;
    FaultPoint point;
    Fault fault;
    int skip;
    int times;
    int entries;  // entries handed out, "." and ".." included; kAll for the whole listing
    bool failed;
  };
  const std::array<Case, 6> cases{{
      {"as it is", FaultPoint::kListNext, Fault::kNone, 0, 0, kAll, false},
      {"cannot be opened", FaultPoint::kListOpen, Fault::kIoError, 0, -1, 0, true},
      {"fails at once", FaultPoint::kListNext, Fault::kIoError, 0, -1, withOpening, true},
      {"fails after three", FaultPoint::kListNext, Fault::kIoError, 3, 1, 3 + withOpening, true},
      {"interrupted once", FaultPoint::kListNext, Fault::kInterrupted, 1, 1, kAll, false},
      {"interrupted for ever", FaultPoint::kListNext, Fault::kInterrupted, 0, -1, 0, true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Windows has no interrupted calls: there the row is POSIX's alone.
    if (test::kOnWindows && c.fault == Fault::kInterrupted) continue;
    test::ScopedFaults faults({{c.point, c.fault, {}, c.skip, c.times, {}}});
    int entries = 0;
    std::vector<std::string> names;
    FolderSearch search(folder);
    for (FolderEntry entry; search.Next(entry);) {
      ++entries;
      if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    if (c.entries == kAll) {
      EXPECT_EQ(names.size(), 4u);
    } else {
      EXPECT_EQ(entries, c.entries);
    }
    EXPECT_EQ(search.Failed(), c.failed);
    // Once ended or failed, it stays so.
    FolderEntry entry;
    EXPECT_FALSE(search.Next(entry));
  }
}

TEST(FolderSearch, AMissingFolderFailsAnEmptyOneDoesNot) {
  TempFolder temp;
  const std::string empty = temp.MakeFolder("empty");
  {
    FolderSearch search(temp / "missing/");
    FolderEntry entry;
    EXPECT_FALSE(search.Next(entry));
    EXPECT_TRUE(search.Failed());
  }
  FolderSearch search(empty + kDelimiter);
  for (FolderEntry entry; search.Next(entry);) EXPECT_TRUE(entry.name == "." || entry.name == "..");
  EXPECT_FALSE(search.Failed());
}

}  // namespace
}  // namespace shotdater
