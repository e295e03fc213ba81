#pragma once
// Folder listings. Paths are UTF-8.

#include <memory>
#include <string>

#include "platform/file_id.h"

namespace shotdater {

class PhotoFolder;

// One entry of a folder listing.
struct FolderEntry {
  std::string name;       // without its folder
  bool isFolder = false;  // the entry is a folder itself, never a link to one
  // A symbolic link (Windows: a symbolic link or a junction, any reparse point that stands for
  // another name), to a file or a folder; isFolder is then false: what it leads to is not looked
  // at.
  bool isLink = false;
  // What the listing saw of a folder, for PhotoFolder::OpenSub to tell that the folder it opens
  // is the same entry: its identity (Linux), its creation time (Windows, whose listing tells no
  // identity). Zero when it could not be told.
  FileId seen;
};

// Lists a folder's entries in the order the system returns them, hidden entries and "." and
// ".." included when the system reports them, nothing sorted. Holds one open listing.
class FolderSearch {
 public:
  // Starts the search of the folder (path with a trailing delimiter). A failed start yields
  // no entries and counts as failed.
  explicit FolderSearch(const std::string& folder);
  // The same for a folder held open: listed through its handle (Linux), or by its path while
  // the handle keeps that path to it (Windows).
  explicit FolderSearch(const PhotoFolder& folder);
  ~FolderSearch();
  FolderSearch(const FolderSearch&) = delete;
  FolderSearch& operator=(const FolderSearch&) = delete;

  // Fetches the next entry; false at the end, or when the listing failed. An interrupted read
  // is tried again.
  bool Next(FolderEntry& entry);
  // After Next returned false: true when the listing did not reach its end (it could not be
  // opened, or reading it failed part-way), so that the entries had were not all there are.
  bool Failed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace shotdater
