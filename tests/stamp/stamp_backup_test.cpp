// Backups: an exact copy of the photo as it was, made whole or not at all, and an earlier
// backup kept when it cannot or must not be replaced.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "base/faults.h"
#include "base/stop.h"
#include "stamp_fixture.h"
#include "support/scoped_faults.h"

namespace shotdater {
namespace {

using test::Bytes;
using test::LocalToUtc;
using test::MtimeUtc;
using test::ReadAll;
using test::SetMtimeUtc;
using test::SortedNames;
using test::Stamp;
using test::StampTest;

TEST_F(StampTest, AnExistingBackupIsReplacedByTheFileAsItWasBeforeThisStamping) {
  const std::string backup = folder_.Write("IMG_0001_JPG.bak", std::string("old backup"));
  Stamp(photo_, "2008/10/30 17:03:40", true, log_);
  EXPECT_EQ(ReadAll(backup), original_);
  EXPECT_EQ(MtimeUtc(backup), kOldUtc);

  Stamp(photo_, "2009/01/01 10:00:00", true, log_);
  EXPECT_EQ(MtimeUtc(backup), LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(log_.lines.back(), "2008/10/30 17:03:40 -> 2009/01/01 10:00:00");
}

TEST_F(StampTest, AFailedBackupIsReportedAndThePhotoIsStillStamped) {
  folder_.MakeFolder("IMG_0001_JPG.bak");  // the backup's name is taken by a folder
  Stamp(photo_, "2008/10/30 17:03:40", true, log_);
  EXPECT_EQ(log_.lines,
            (std::vector<std::string>{"バックアップの作成に失敗しましたが、処理を続けます",
                                      std::string(kOldText) + " -> 2008/10/30 17:03:40"}));
  EXPECT_EQ(MtimeUtc(photo_), LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(Contents(), original_);
  // Nothing half-written is left beside the photo.
  EXPECT_EQ(SortedNames(folder_.Path()),
            (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
}

// An earlier backup that the user made read-only is kept as it was: the warning, and the photo
// is still stamped.
TEST_F(StampTest, AReadOnlyEarlierBackupIsKeptAndThePhotoStillStamped) {
  namespace fs = std::filesystem;
  const std::string backup = folder_ / "IMG_0001_JPG.bak";
  const std::array<fs::perms, 2> modes{
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
      fs::perms::owner_read};
  for (const fs::perms mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    fs::remove(test::U8Path(backup));
    folder_.Write("IMG_0001_JPG.bak", std::string("earlier backup"));
    SetMtimeUtc(backup, 1'000'000'000);
    fs::permissions(test::U8Path(backup), mode);
    SetMtimeUtc(photo_, kOldUtc);
    log_.lines.clear();

    Stamp(photo_, "2008/10/30 17:03:40", true, log_);
    EXPECT_EQ(log_.lines,
              (std::vector<std::string>{"バックアップの作成に失敗しましたが、処理を続けます",
                                        std::string(kOldText) + " -> 2008/10/30 17:03:40"}));
    EXPECT_EQ(ReadAll(backup),
              Bytes({'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'b', 'a', 'c', 'k', 'u', 'p'}));
    EXPECT_EQ(MtimeUtc(backup), 1'000'000'000);
    const fs::perms anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    EXPECT_EQ(fs::status(test::U8Path(backup)).permissions() & anyWrite, fs::perms::none);
    EXPECT_EQ(MtimeUtc(photo_), LocalToUtc(2008, 10, 30, 17, 3, 40));
    fs::permissions(test::U8Path(backup), fs::perms::owner_write, fs::perm_options::add);
  }
}

// A photo that already has its time (a second drop, a run after an interruption) keeps its
// earlier backup, which holds the same bytes and the time the photo had before: no new copy. The
// lines are those of any stamping. Without an earlier backup it is backed up as always.
TEST_F(StampTest, APhotoAlreadyAtItsTimeKeepsItsEarlierBackup) {
  const std::int64_t shot = LocalToUtc(2008, 10, 30, 12, 34, 57);
  const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  struct Case {
    const char* why;
    std::int64_t photoTime;
    bool earlierBackup;
    bool kept;
    const char* line;
  };
  const std::array<Case, 4> cases{{
      {"stamped before", shot, true, true, "2008/10/30 12:34:57 -> 2008/10/30 12:34:57"},
      // As a file system of two-second times, or an older version, left it.
      {"cut to the even second", shot - 1, true, true,
       "2008/10/30 12:34:56 -> 2008/10/30 12:34:57"},
      {"stamped before, no backup yet", shot, false, false,
       "2008/10/30 12:34:57 -> 2008/10/30 12:34:57"},
      {"another time", kOldUtc, true, false, "2020/01/02 3:04:06 -> 2008/10/30 12:34:57"},
  }};
  const std::string backup = folder_ / "IMG_0001_JPG.bak";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(test::U8Path(backup));
    if (c.earlierBackup) {
      folder_.Write("IMG_0001_JPG.bak", earlier);
      SetMtimeUtc(backup, 1'000'000'000);
    }
    SetMtimeUtc(photo_, c.photoTime);
    log_.lines.clear();

    Stamp(photo_, "2008/10/30 12:34:57", true, log_);
    EXPECT_EQ(log_.lines, std::vector<std::string>{c.line});
    EXPECT_EQ(ReadAll(backup), c.kept ? earlier : original_);
    EXPECT_EQ(MtimeUtc(backup), c.kept ? 1'000'000'000 : c.photoTime);
    EXPECT_EQ(MtimeUtc(photo_), shot);
    EXPECT_EQ(Contents(), original_);
  }
}

// Failing storage at the platform's seam while the backup is made: the warning, the photo still
// stamped, the earlier backup as it was, nothing left beside the photo.
TEST_F(StampTest, ABackupThatCannotBeMadeWholeKeepsTheEarlierOne) {
  struct Case {
    const char* why;
    test::FaultRule rule;
  };
  const std::array<Case, 3> cases{{
      {"the copy ends early", {FaultPoint::kCopyStep, Fault::kEndsEarly, {}, 0, -1, {}}},
      {"the earlier backup cannot be examined",
       {FaultPoint::kExamine, Fault::kIoError, "IMG_0001_JPG.bak", 0, -1, {}}},
      {"every check fails", {FaultPoint::kExamine, Fault::kIoError, {}, 0, -1, {}}},
  }};
  const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  const std::string backup = folder_ / "IMG_0001_JPG.bak";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(test::U8Path(backup));
    folder_.Write("IMG_0001_JPG.bak", earlier);
    SetMtimeUtc(backup, 1'000'000'000);
    SetMtimeUtc(photo_, kOldUtc);
    log_.lines.clear();
    {
      const test::ScopedFaults faults({c.rule});
      Stamp(photo_, "2008/10/30 17:03:40", true, log_);
    }
    EXPECT_EQ(log_.lines,
              (std::vector<std::string>{"バックアップの作成に失敗しましたが、処理を続けます",
                                        std::string(kOldText) + " -> 2008/10/30 17:03:40"}));
    EXPECT_EQ(ReadAll(backup), earlier);
    EXPECT_EQ(MtimeUtc(backup), 1'000'000'000);
    EXPECT_EQ(MtimeUtc(photo_), LocalToUtc(2008, 10, 30, 17, 3, 40));
    EXPECT_EQ(Contents(), original_);
    EXPECT_EQ(SortedNames(folder_.Path()),
              (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
  }
}

// A stop requested while the backup is copied (a signal, the end of the session): the copy
// stops, leaves nothing beside the photo, and the photo keeps its time.
TEST_F(StampTest, AStopDuringTheBackupLeavesThePhotoAndTheEarlierBackupAsTheyWere) {
  const std::string backup = folder_.Write("IMG_0001_JPG.bak", std::string("earlier backup"));
  struct StopForThisTest {
    StopForThisTest() { RequestStop(15); }
    ~StopForThisTest() { ClearStopRequest(); }
  } stop;
  Stamp(photo_, "2008/10/30 17:03:40", true, log_);
  EXPECT_TRUE(log_.lines.empty());
  EXPECT_EQ(MtimeUtc(photo_), kOldUtc);
  EXPECT_EQ(ReadAll(backup),
            Bytes({'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'b', 'a', 'c', 'k', 'u', 'p'}));
  EXPECT_EQ(SortedNames(folder_.Path()),
            (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
}

}  // namespace
}  // namespace shotdater
