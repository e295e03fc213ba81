#pragma once
// Which file a path or an open file reaches: its identity on its volume. Paths are UTF-8.

#include <cstdint>
#include <string>

namespace shotdater {

// A file's identity on its volume (device and inode, or volume serial number and file index):
// one file reached by two names (dropped twice, through a link, a second spelling) is known for
// one, and a folder link that leads back to a folder already being walked is noticed. Folders
// are files here too.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t node = 0;
  friend auto operator<=>(const FileId&, const FileId&) = default;
};

// The identity of the file or folder that the path names, following links. False when it
// cannot be examined.
bool GetFileId(const std::string& path, FileId& id);

}  // namespace shotdater
