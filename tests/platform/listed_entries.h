#pragma once
// A folder's listing as the folder search gives it, for the folder-search tests of both systems.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/folder_search.h"

namespace shotdater::test {

// Every entry of a listing with its folder flag; a name listed twice fails the test. The
// system's own "." and "..", when it reports them, must be folders and are left out.
inline std::map<std::string, bool> List(const std::string& folder) {
  std::map<std::string, bool> entries;
  FolderSearch search(folder);
  FolderEntry entry;
  while (search.Next(entry)) {
    if (entry.name == "." || entry.name == "..") {
      EXPECT_TRUE(entry.isFolder) << entry.name;
      continue;
    }
    EXPECT_TRUE(entries.emplace(entry.name, entry.isFolder).second) << entry.name;
  }
  EXPECT_FALSE(search.Next(entry));
  return entries;
}

}  // namespace shotdater::test
