// The window's compact store of log lines.

#include "app/log_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shotdater {
namespace {

TEST(LogStore, KeepsEveryLineWholeAcrossItsBlocks) {
  LogStore store;
  std::vector<std::string> lines;
  // Short lines past several blocks, an empty one, one longer than a block, and Japanese names.
  for (int i = 0; i < 150'000; ++i) lines.push_back("IMG_" + std::to_string(i) + "_写真.JPG");
  lines.insert(lines.begin() + 70'000, "");
  lines.insert(lines.begin() + 90'000, std::string((std::size_t{1} << 20) + 5, 'x'));
  for (const std::string& line : lines) store.Append(line);
  ASSERT_EQ(store.Lines(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(store.Line(i), lines[i]) << i;
  }
  EXPECT_EQ(store.Text("\r\n", 149'000, 149'002),
            lines[149'000] + "\r\n" + lines[149'001] + "\r\n");
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_EQ(store.Text("\n"), all);
  EXPECT_EQ(store.Text("\n", 5, 5), "");

  store.Clear();
  EXPECT_EQ(store.Lines(), 0u);
  EXPECT_EQ(store.Text("\n"), "");
  store.Append("after");
  EXPECT_EQ(store.Text("\n"), "after\n");
}

}  // namespace
}  // namespace shotdater
