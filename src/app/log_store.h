#pragma once
// The log's lines as a window keeps them: back to back in large blocks, with a small index, so
// that a log of a million lines costs little more than its bytes. The window's view draws only
// the lines it shows from here; copying and saving read from here too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shotdater {

class LogStore {
 public:
  void Clear();
  void Append(std::string_view line);
  std::size_t Lines() const { return index_.size(); }
  std::string_view Line(std::size_t at) const;
  // The lines from `from` to before `to`, each followed by ending.
  std::string Text(std::string_view ending, std::size_t from = 0,
                   std::size_t to = static_cast<std::size_t>(-1)) const;

 private:
  // Where a line lies: its block, and its place and size there. A line never spans blocks.
  struct Place {
    std::uint32_t block;
    std::uint32_t offset;
    std::uint32_t size;
  };
  static constexpr std::size_t kBlock = std::size_t{1} << 20;

  std::vector<std::string> blocks_;
  std::vector<Place> index_;
};

}  // namespace shotdater
