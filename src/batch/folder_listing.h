#pragma once
// A folder's listing read once, for both passes of the walk: its subfolders first, then its
// files, each in the one name order (batch/name_order.h). The names are kept packed, so that a
// folder of 100,000 photos costs little more than the bytes of their names.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_id.h"

namespace shotdater {

class PhotoFolder;

class FolderListing {
 public:
  // Reads the whole listing of the held folder and closes it, so that the walk holds no open
  // listing while it is down in a subfolder. A folder that cannot be listed has no entries, and
  // one whose listing fails part-way those read before.
  explicit FolderListing(const PhotoFolder& folder);
  // The same for the folder at a path (with a trailing delimiter).
  explicit FolderListing(const std::string& folder);

  // True when the folder could not be opened or its listing failed before its end.
  bool Failed() const { return failed_; }

  // Whether the listing may hold name: it holds the name or one that differs from it only in
  // the case of ASCII letters, as the same file's name on a file system that ignores case.
  // The first call sorts an index of the names (four bytes a name); later ones search it.
  bool MayHold(std::string_view name) const;

  // Calls visit(name, isFolder) for each entry in name order, "." and ".." and links left out;
  // stops early when visit returns false.
  template <typename Visit>
  void Each(Visit visit) const {
    for (std::size_t at = 0; at < packed_.size();) {
      const std::size_t end = packed_.find('\0', at + 1);
      const std::string_view name(packed_.data() + at + 1, end - at - 1);
      if (packed_[at] != kLink && !visit(name, packed_[at] == kFolder)) return;
      at = end + 1;
    }
  }
  // Calls visit(name, seen) for each subfolder in name order, with what the listing saw of it
  // (FolderEntry::seen); stops early when visit returns false.
  template <typename Visit>
  void EachFolder(Visit visit) const {
    std::size_t folder = 0;
    Each([&](std::string_view name, bool isFolder) {
      return !isFolder || visit(name, seen_[folder++]);
    });
  }

 private:
  // Each entry: its kind, its name, a zero byte (which no file name holds).
  static constexpr char kFolder = 'd';
  static constexpr char kOther = 'f';
  static constexpr char kLink = 'l';  // held only so that MayHold knows the name
  std::string_view NameAt(std::size_t at) const;
  void Read(class FolderSearch& search);

  std::string packed_;
  std::vector<FileId> seen_;  // of each folder entry, in order
  bool failed_ = false;
  mutable std::vector<std::uint32_t> sorted_;  // where each name starts, in ASCII-folded order
  mutable bool indexed_ = false;
};

// The files of a listing that have a temporary name (platform/temporary_name.h), by the name of
// their target: few or none in a folder, so that asking for a target's costs next to nothing.
class Leftovers {
 public:
  explicit Leftovers(const FolderListing& listing);

  // The temporary files the listing held of exactly that target, letter case included.
  std::vector<std::string> Of(std::string_view target) const;
  // Whether the listing held none at all.
  bool Empty() const { return found_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> found_;  // target, temporary name; sorted
};

}  // namespace shotdater
