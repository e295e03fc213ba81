// The names of files written beside their targets: a dot and six letters or digits after the
// target's name, a new one each time, and told apart from every other name.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "base/temporary_name.h"

namespace shotdater {
namespace {

TEST(TemporaryName, EachSuffixIsNewAndLeadsBackToItsTarget) {
  std::set<std::string> seen;
  for (unsigned call = 0; call < 1'000; ++call) {
    const std::string suffix = TemporarySuffix(call % 3);
    ASSERT_EQ(suffix.size(), kTemporarySuffixLength) << suffix;
    EXPECT_EQ(TargetOfTemporary("IMG_0001_JPG.bak" + suffix), "IMG_0001_JPG.bak") << suffix;
    seen.insert(suffix);
  }
  EXPECT_EQ(seen.size(), 1'000u);
}

TEST(TemporaryName, OtherNamesHaveNoTarget) {
  const std::array<std::string_view, 7> names{{
      "",
      ".Ab12Cd",            // nothing before it
      "a.bak.Ab12C",        // five letters
      "a.bak.Ab12Cde",      // seven letters
      "a.bak_Ab12Cd",       // no dot
      "a.bak.Ab-2Cd",       // not a letter or digit
      "a.bak.Ab1\xC3\xA9",  // a letter of another alphabet, two bytes in UTF-8
  }};
  for (const std::string_view name : names) {
    EXPECT_TRUE(TargetOfTemporary(name).empty()) << name;
  }
}

}  // namespace
}  // namespace shotdater
