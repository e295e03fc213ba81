// What the machine tells without waiting: whether a file's first bytes are in memory, and how
// many cores are free.

#include "platform/machine_state.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/linux/machine_state_linux.h"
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
  EXPECT_GE(FreeCores(0), 1u);
  const test::ScopedOneCore oneCore;
  EXPECT_EQ(FreeCores(0), 1u);
}

// The load as /proc/loadavg gives it: the threads running now, less the caller and the
// program's own workers at work, take cores; a text that does not read so is no load.
TEST(FreeCores, FromTheThreadsRunningNowBesideTheProgramsOwn) {
  struct Case {
    int cores;
    const char* loadavg;
    unsigned ownAtWork;
    unsigned free;
  };
  constexpr std::array<Case, 11> kCases{{
      {2, "0.00 0.01 0.05 1/230 4242\n", 0, 2},
      // The last minute's average is this program's own work as much as anyone's.
      {2, "1.90 1.20 0.60 1/230 4242\n", 0, 2},
      {2, "1.00 1.00 1.00 2/230 4242\n", 0, 1},
      {2, "2.00 2.00 2.00 3/230 4242\n", 2, 2},
      {2, "2.00 2.00 2.00 3/230 4242\n", 1, 1},
      {15, "8.00 8.00 8.00 9/900 4242\n", 0, 7},
      {15, "0.10 0.10 0.10 40/900 4242\n", 0, 1},
      {1, "0.00 0.00 0.00 1/230 4242\n", 0, 1},
      // More own workers counted than threads running (they were about to wait): no load.
      {4, "0.00 0.00 0.00 2/230 4242\n", 3, 4},
      {4, "", 0, 4},
      {4, "0.00 0.00 0.00 x/230 4242", 0, 4},
  }};
  for (const Case& c : kCases) {
    EXPECT_EQ(posix::FreeCoresOf(c.cores, c.loadavg, c.ownAtWork), c.free)
        << c.cores << " cores, " << c.loadavg << c.ownAtWork << " own at work";
  }
}

}  // namespace
}  // namespace shotdater
