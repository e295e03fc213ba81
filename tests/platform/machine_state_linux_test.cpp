// What the machine tells without waiting: whether a file's first bytes are in memory, and how
// many cores are free.

#include "platform/machine_state.h"

#include <gtest/gtest.h>

#include <string>

#include "support/evicted_posix.h"
#include "support/scoped_one_core.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

TEST(FirstBytesOf, TellsCachedDataFromDataOnTheDevice) {
  test::TempFolder folder;
  const std::string photo = folder.Write("IMG_0001.JPG", std::string(64 * 1024, 'x'));
  EXPECT_EQ(FirstBytesOf(photo), FileData::kInMemory);
  EXPECT_EQ(FirstBytesOf(folder / "IMG_0002.JPG"), FileData::kUnknown);
  if (!test::Evicted(photo)) GTEST_SKIP() << "the file system keeps the file in memory";
  EXPECT_EQ(FirstBytesOf(photo), FileData::kFromDevice);
}

TEST(FreeCores, AtLeastOneAndNoMoreThanTheThreadMayUse) {
  EXPECT_GE(FreeCores(), 1u);
  const test::ScopedOneCore oneCore;
  EXPECT_EQ(FreeCores(), 1u);
}

}  // namespace
}  // namespace shotdater
