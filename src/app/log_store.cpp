#include "app/log_store.h"

#include <algorithm>
#include <limits>

namespace shotdater {

void LogStore::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  index_.clear();
  index_.shrink_to_fit();
}

void LogStore::Append(std::string_view line) {
  // A line longer than the index can tell is cut there: no log line comes near 4 GB.
  line = line.substr(0, std::numeric_limits<std::uint32_t>::max());
  if (blocks_.empty() || blocks_.back().size() + line.size() > blocks_.back().capacity()) {
    // Each block is filled up to the room it was given, so that it never grows (and a long log
    // never holds two copies of a block while it is moved).
    blocks_.emplace_back().reserve(std::max(kBlock, line.size()));
  }
  std::string& block = blocks_.back();
  index_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1),
                    static_cast<std::uint32_t>(block.size()),
                    static_cast<std::uint32_t>(line.size())});
  block.append(line);
}

std::string_view LogStore::Line(std::size_t at) const {
  const Place& place = index_.at(at);
  return std::string_view(blocks_[place.block]).substr(place.offset, place.size);
}

std::string LogStore::Text(std::string_view ending, std::size_t from, std::size_t to) const {
  to = std::min(to, Lines());
  std::string text;
  std::size_t size = 0;
  for (std::size_t i = from; i < to; ++i) size += index_[i].size + ending.size();
  text.reserve(size);
  for (std::size_t i = from; i < to; ++i) {
    text.append(Line(i));
    text.append(ending);
  }
  return text;
}

}  // namespace shotdater
