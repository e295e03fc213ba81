#include "batch/folder_listing.h"

#include "platform/files.h"

namespace shotdater {

FolderListing::FolderListing(const std::string& folder) {
  FolderSearch search(folder);
  FolderEntry entry;
  while (search.Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    packed_ += entry.isFolder ? kFolder : kOther;
    packed_ += entry.name;
    packed_ += '\0';
  }
  failed_ = search.Failed();
  packed_.shrink_to_fit();
}

}  // namespace shotdater
