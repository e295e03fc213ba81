/*
 * Reads a folder's entries once into one packed string and answers from it which names the folder
 * holds. Read fills the string, puts it in name order and keeps the folders' identities in that
 * same order, because EachFolder pairs the two by counting. MayHold builds a second, case-folded
 * index on its first call and searches it from then on. Leftovers goes through a finished listing
 * and keeps its own copies of the temporary names, sorted by target.
 */
#include "batch/folder_listing.h"

#include <algorithm>

#include "base/temporary_name.h"
#include "batch/name_order.h"
#include "platform/folder_search.h"
#include "platform/photo_file.h"

namespace shotdater {

FolderListing::FolderListing(const PhotoFolder& folder) {
  FolderSearch search(folder);
  Read(search);
}

FolderListing::FolderListing(const std::string& folder) {
  FolderSearch search(folder);
  Read(search);
}

void FolderListing::Read(FolderSearch& search) {
  // Where each entry starts, and what was seen of each folder by where it started.
  std::vector<std::size_t> starts;
  std::vector<std::pair<std::size_t, FileId>> seen;
  FolderEntry entry;
  while (search.Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    starts.push_back(packed_.size());
    if (entry.isFolder) seen.emplace_back(packed_.size(), entry.seen);
    packed_ += entry.isLink ? kLink : entry.isFolder ? kFolder : kOther;
    packed_ += entry.name;
    packed_ += '\0';
  }
  failed_ = search.Failed();

  // Sorted here whatever order the system gave; NTFS's own order costs one pass to confirm.
  // The names as views of the packed listing, their ends known from where the next one starts,
  // so that no comparison has to look for a name's end.
  std::vector<std::string_view> names;
  names.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : packed_.size();
    // An entry takes its name's length plus two bytes, the kind and the zero: "a.jpg" at 0 ends at
    // 7, so its view starts at 1 and is 7 - 0 - 2 = 5 long.
    names.emplace_back(packed_.data() + starts[i] + 1, end - starts[i] - 2);
  }
  if (!std::is_sorted(names.begin(), names.end(), NameBefore)) {
    std::sort(names.begin(), names.end(), NameBefore);
    // The views point into packed_, so the sorted copy is built beside it and swapped in only
    // after the last view is used.
    std::string sorted;
    sorted.reserve(packed_.size());
    std::vector<FileId> seenSorted;
    seenSorted.reserve(seen.size());
    for (const std::string_view name : names) {
      // The entry's kind before its name, its zero after it.
      const std::size_t at = static_cast<std::size_t>(name.data() - packed_.data()) - 1;
      sorted.append(packed_, at, name.size() + 2);
      // Offsets were noted while packed_ grew, so seen is ascending and can be searched by where
      // the entry used to start.
      const auto found = std::lower_bound(seen.begin(), seen.end(), at,
                                          [](const std::pair<std::size_t, FileId>& folder,
                                             std::size_t wanted) { return folder.first < wanted; });
      if (found != seen.end() && found->first == at) seenSorted.push_back(found->second);
    }
    packed_.swap(sorted);
    seen_ = std::move(seenSorted);
  } else {
    for (const auto& folder : seen) seen_.push_back(folder.second);
  }
  packed_.shrink_to_fit();
}

namespace {

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool FoldedLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
  });
}

}  // namespace

// Takes the offset of an entry's kind byte, not of its name; the zero that ends each entry bounds
// the search.
std::string_view FolderListing::NameAt(std::size_t at) const {
  const std::size_t end = packed_.find('\0', at + 1);
  return std::string_view(packed_.data() + at + 1, end - at - 1);
}

bool FolderListing::MayHold(std::string_view name) const {
  // Beyond what an index entry can reach, every name may be there.
  if (packed_.size() > UINT32_MAX) return true;
  if (!indexed_) {
    // The byte after an entry's zero is the next entry's kind; after the last one it equals the
    // size, which ends the loop. Links are indexed too.
    for (std::size_t at = 0; at < packed_.size(); at = packed_.find('\0', at + 1) + 1) {
      sorted_.push_back(static_cast<std::uint32_t>(at));
    }
    std::sort(sorted_.begin(), sorted_.end(), [this](std::uint32_t a, std::uint32_t b) {
      return FoldedLess(NameAt(a), NameAt(b));
    });
    indexed_ = true;
  }
  const auto found = std::lower_bound(
      sorted_.begin(), sorted_.end(), name,
      [this](std::uint32_t at, std::string_view wanted) { return FoldedLess(NameAt(at), wanted); });
  // The entry found is the first not less than name, so it matches when name is not less than it
  // either: "img_1.jpg" finds "IMG_1.JPG".
  return found != sorted_.end() && !FoldedLess(name, NameAt(*found));
}

Leftovers::Leftovers(const FolderListing& listing) {
  listing.Each([this](std::string_view name, bool isFolder) {
    const std::string_view target = TargetOfTemporary(name);
    if (!isFolder && !target.empty()) found_.emplace_back(target, name);
    return true;
  });
  // Pairs sort by target, then temporary name, so one target's entries lie side by side for Of to
  // collect in a single run.
  std::sort(found_.begin(), found_.end());
}

std::vector<std::string> Leftovers::Of(std::string_view target) const {
  std::vector<std::string> names;
  auto at = std::lower_bound(found_.begin(), found_.end(), target,
                             [](const std::pair<std::string, std::string>& entry,
                                std::string_view wanted) { return entry.first < wanted; });
  for (; at != found_.end() && at->first == target; ++at) names.push_back(at->second);
  return names;
}

}  // namespace shotdater
