// A run killed while it makes a backup (SIGKILL, a crash, a power cut), as a child process that
// ends at a chosen call of the platform's seam: under the backup's name there is the earlier
// backup or the whole new one, never a part; where unnamed files are made and no earlier backup
// is replaced, nothing else is left at all. The next run over the folder leaves no temporary
// file, a whole backup with the photo's old time, and the photo stamped.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"

namespace shotdater {
namespace {

using test::BatchFixture;
using test::Bytes;
using test::kOldUtc;
using test::MtimeUtc;
using test::ReadAll;

class KilledRunTest : public BatchFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  KilledRunTest() : BatchFixture(GetParam()) {}

  // Runs the batch over the folder in a child process that is killed at the rules' point;
  // false when it was not.
  bool KilledAt(const std::string& folder, std::vector<test::FaultRule> rules) {
    const pid_t child = ::fork();
    if (child == 0) {
      {
        const test::ScopedFaults faults(std::move(rules));
        batch_.WMDropFiles({folder});
      }
      std::_Exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == kKilled;
  }

  static constexpr int kKilled = 9;
};

INSTANTIATE_TEST_SUITE_P(Jobs, KilledRunTest, ::testing::Values(1u, 4u),
                         ::testing::PrintToStringParamName());

TEST_P(KilledRunTest, TheNextRunLeavesNoTemporaryFileAndAWholeBackup) {
  struct Case {
    const char* why;
    bool unnamedFiles;   // the file system makes unnamed files (O_TMPFILE)
    bool earlier;        // an earlier backup is there, to be replaced
    FaultPoint point;    // where the kill lands
    int skip;            // calls at the point that pass before it
    bool temporaryLeft;  // what the kill leaves beside the photo
  };
  const std::array<Case, 10> cases{{
      {"linked straight to its name", true, false, FaultPoint::kName, 0, false},
      {"replacing, before its temporary name", true, true, FaultPoint::kName, 0, false},
      {"replacing, before the rename", true, true, FaultPoint::kName, 1, true},
      // The backup's times are set, then the photo's.
      {"at the first time set", true, false, FaultPoint::kSetTimes, 0, false},
      {"at the second time set", true, false, FaultPoint::kSetTimes, 1, false},
      {"no unnamed files, during the copy", false, false, FaultPoint::kCopyStep, 0, true},
      {"no unnamed files, before the rename", false, false, FaultPoint::kName, 0, true},
      {"no unnamed files, replacing, before the rename", false, true, FaultPoint::kName, 0, true},
      {"no unnamed files, at the first time set", false, false, FaultPoint::kSetTimes, 0, false},
      {"no unnamed files, at the second time set", false, false, FaultPoint::kSetTimes, 1, false},
  }};
  host_.options[Option::kBackup] = true;
  const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.why);
    const std::string card = "card" + std::to_string(i);
    const std::string photo = Photo(card + "/IMG_0001.JPG");
    const std::string backup = folder_ / (card + "/IMG_0001_JPG.bak");
    if (c.earlier) folder_.Write(card + "/IMG_0001_JPG.bak", earlier);
    std::vector<test::FaultRule> rules{{c.point, Fault::kNone,
                                        c.point == FaultPoint::kName ? "IMG_0001_JPG.bak" : "",
                                        c.skip, 1, [] { std::_Exit(kKilled); }}};
    if (!c.unnamedFiles) rules.push_back({FaultPoint::kUnnamed, Fault::kIoError, {}, 0, -1, {}});
    ASSERT_TRUE(KilledAt(folder_ / card, std::move(rules)));

    const std::vector<std::string> names = test::Names(folder_ / card);
    const bool named = std::find(names.begin(), names.end(), "IMG_0001_JPG.bak") != names.end();
    EXPECT_EQ(names.size() > (named ? 2u : 1u), c.temporaryLeft) << ::testing::PrintToString(names);
    EXPECT_EQ(MtimeUtc(photo), kOldUtc);
    // Under the backup's name: the earlier backup, or the whole new one with the photo's old time
    // where unnamed files are made (elsewhere its times come once it is named), or nothing.
    if (named && !(c.earlier && ReadAll(backup) == earlier)) {
      EXPECT_EQ(ReadAll(backup), test::MakeJpeg());
      if (c.unnamedFiles) {
        EXPECT_EQ(MtimeUtc(backup), kOldUtc);
      }
    } else {
      EXPECT_EQ(named, c.earlier);
    }

    batch_.WMDropFiles({folder_ / card});
    EXPECT_EQ(test::Names(folder_ / card),
              (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
    EXPECT_EQ(ReadAll(backup), test::MakeJpeg());
    EXPECT_EQ(MtimeUtc(backup), kOldUtc);
    EXPECT_EQ(MtimeUtc(photo), test::LocalToUtc(2008, 10, 30, 17, 3, 40));
  }
}

}  // namespace
}  // namespace shotdater
