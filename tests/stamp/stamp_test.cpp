#include "stamp/stamp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>

#include "base/exception.h"
#include "base/faults.h"
#include "base/format.h"
#include "platform/file_instant.h"
#include "platform/photo_file.h"
#include "stamp_fixture.h"
#include "support/file_times.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::LocalToUtc;
using test::MtimeUtc;
using test::ReadAll;
using test::RecordingLog;
using test::SetMtimeUtc;
using test::Stamp;
using test::StampTest;
using test::UtcSeconds;

TEST(BackupName, ReplacesTheExtensionDotAndKeepsItsCase) {
  struct Case {
    const char* path;
    const char* backup;
  };
  const std::array<Case, 13> cases{{
      {"IMG_0001.JPG", "IMG_0001_JPG.bak"},
      {"IMG_0001.NEF", "IMG_0001_NEF.bak"},
      {"DSCF0001.RAF", "DSCF0001_RAF.bak"},
      {"B0000001.3FR", "B0000001_3FR.bak"},
      {"edit/photo.jxl", "edit/photo_jxl.bak"},
      {"IMG_0001.CR3", "IMG_0001_CR3.bak"},
      {"IMG_0001.HIF", "IMG_0001_HIF.bak"},
      {"phone/IMG_1234.heic", "phone/IMG_1234_heic.bak"},
      {"raw/img_0002.cr3", "raw/img_0002_cr3.bak"},
      {"photos/img_0002.jpg", "photos/img_0002_jpg.bak"},
      {"a.b/c.d.Jpeg", "a.b/c.d_Jpeg.bak"},
      {"x.y/raw.CR2", "x.y/raw_CR2.bak"},
      {"x.y/noext", "x.y/noext.bak"},
  }};
  for (const Case& c : cases) EXPECT_EQ(BackupName(c.path), c.backup) << c.path;
}

TEST_F(StampTest, SetsTheLocalTimeAndMakesAnExactBackupKeepingTheOldTime) {
  Stamp(photo_, "2008/10/30 17:03:40", true, log_);

  EXPECT_EQ(log_.lines,
            std::vector<std::string>{std::string(kOldText) + " -> 2008/10/30 17:03:40"});
  EXPECT_EQ(MtimeUtc(photo_), UtcSeconds(2008, 10, 30, 16, 3, 40));  // CET, UTC+1
  EXPECT_EQ(Contents(), original_);
  const std::string backup = folder_ / "IMG_0001_JPG.bak";
  EXPECT_EQ(ReadAll(backup), original_);
  EXPECT_EQ(MtimeUtc(backup), kOldUtc);
}

TEST_F(StampTest, UsesTheDaylightSavingOffsetOfTheDateItself) {
  struct Case {
    const char* text;
    std::int64_t utc;
  };
  // The hour shown twice and the hour skipped take the offset in force before the change,
  // whatever was stamped before them: each comes once after a summer and once after a winter
  // date.
  const std::array<Case, 9> cases{{
      {"2008/07/01 12:00:00", UtcSeconds(2008, 7, 1, 10, 0, 0)},    // CEST, UTC+2
      {"2008/01/15 12:00:00", UtcSeconds(2008, 1, 15, 11, 0, 0)},   // CET, UTC+1
      {"2021/03/28 01:59:58", UtcSeconds(2021, 3, 28, 0, 59, 58)},  // last minute of winter time
      {"2021/10/31 02:30:00", UtcSeconds(2021, 10, 31, 0, 30, 0)},  // shown twice: the summer one
      {"2021/07/01 12:00:00", UtcSeconds(2021, 7, 1, 10, 0, 0)},
      {"2021/10/31 02:30:00", UtcSeconds(2021, 10, 31, 0, 30, 0)},
      {"2021/03/28 02:30:00", UtcSeconds(2021, 3, 28, 1, 30, 0)},  // never shown: 03:30 summer
      {"2021/07/01 12:00:00", UtcSeconds(2021, 7, 1, 10, 0, 0)},
      {"2021/03/28 02:30:00", UtcSeconds(2021, 3, 28, 1, 30, 0)},
  }};
  for (const Case& c : cases) {
    Stamp(photo_, c.text, false, log_);
    EXPECT_EQ(MtimeUtc(photo_), c.utc) << c.text;
  }
  EXPECT_EQ(Contents(), original_);
}

// The photo's time to the second, as the log shows it; the old time is shown to the second too
// (its fraction cut), and a second drop finds the photo at its time.
TEST_F(StampTest, OddSecondsAreSetExactlyAndShownAsTheyAre) {
  const test::Times before = test::TimesOf(photo_);
  ASSERT_TRUE(test::SetTimes(photo_, {before.access, FileInstant{kOldUtc + 1, 900'000'000}}));
  Stamp(photo_, "2008/10/30 12:34:57", false, log_);
  Stamp(photo_, "2008/10/30 12:34:57", false, log_);
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"2020/01/02 3:04:07 -> 2008/10/30 12:34:57",
                                                  "2008/10/30 12:34:57 -> 2008/10/30 12:34:57"}));
  EXPECT_EQ(test::TimesOf(photo_).write, (FileInstant{LocalToUtc(2008, 10, 30, 12, 34, 57), 0}));
  EXPECT_EQ(Contents(), original_);
}

TEST_F(StampTest, MidnightAndDateOnlyTextsShowTheDateAlone) {
  for (const char* text : {"2008/10/30 00:00:00", "2008/10/30"}) {
    log_.lines.clear();
    SetMtimeUtc(photo_, kOldUtc);
    Stamp(photo_, text, false, log_);
    EXPECT_EQ(log_.lines, std::vector<std::string>{std::string(kOldText) + " -> 2008/10/30"})
        << text;
    EXPECT_EQ(MtimeUtc(photo_), LocalToUtc(2008, 10, 30, 0, 0, 0)) << text;
  }
}

TEST_F(StampTest, DatesWithoutAFileDateAreShownThenRefused) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const std::array<Case, 3> cases{{
      {"1979/12/31 23:59:58", "1979/12/31 23:59:58"},
      {"2108/01/01 00:00:02", "2108/01/01 0:00:02"},
      {"1899/12/30 10:00:00", "10:00:00"},
  }};
  for (const Case& c : cases) {
    log_.lines.clear();
    Stamp(photo_, c.text, false, log_);
    EXPECT_EQ(log_.lines, (std::vector<std::string>{std::string(kOldText) + " -> " + c.shown,
                                                    "×日付が変更できません"}))
        << c.text;
    EXPECT_EQ(MtimeUtc(photo_), kOldUtc) << c.text;
  }
}

// A shot time that names its instant is stamped with that instant, whatever local time the
// file gives beside it, and the log shows it in the local time of the zone; one outside the
// stamp years is shown as the file gives it and refused.
TEST_F(StampTest, AnExactInstantIsStampedAsItIsAndShownInLocalTime) {
  struct Case {
    const char* name;
    std::int64_t instant;
    std::vector<std::string> lines;
    std::int64_t stamped;
  };
  const std::int64_t summer = UtcSeconds(2008, 7, 1, 10, 0, 1);
  const std::int64_t before1980 = UtcSeconds(1975, 6, 1, 12, 0, 0);
  const std::array<Case, 2> cases{{
      {"summer", summer, {std::string(kOldText) + " -> 2008/07/01 12:00:01"}, summer},
      {"before 1980",
       before1980,
       {std::string(kOldText) + " -> 2008/10/30 17:03:40", "×日付が変更できません"},
       kOldUtc},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.lines.clear();
    SetMtimeUtc(photo_, kOldUtc);
    ShotTime time = ShotTimeOfText("2008/10/30 17:03:40");
    time.instant = c.instant;
    const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(photo_);
    ASSERT_NE(photo, nullptr);
    EXPECT_NE(StampFileDate(*photo, time, "", log_), Stamped::kEnded);
    EXPECT_EQ(log_.lines, c.lines);
    EXPECT_EQ(MtimeUtc(photo_), c.stamped);
  }
}

TEST_F(StampTest, AnUnreadableDateTextFailsAfterTheBackupAndKeepsTheTime) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Text from inside the photo reaches the message as valid UTF-8 without line breaks or other
  // control characters, so that it cannot pass for a line of its own.
  const std::array<Case, 5> cases{{
      {"0000/00/00 00:00:00", "'0000/00/00 00:00:00' は日付または時刻ではありません"},
      {"", "'' は日付または時刻ではありません"},
      {"2008/10\n×forged", "'2008/10\xEF\xBF\xBD×forged' は日付または時刻ではありません"},
      {"\xFF\x1B[31m", "'\xEF\xBF\xBD\xEF\xBF\xBD[31m' は日付または時刻ではありません"},
      {"写真", "'写真' は日付または時刻ではありません"},
  }};
  for (const Case& c : cases) {
    std::filesystem::remove(test::U8Path(folder_ / "IMG_0001_JPG.bak"));
    log_.lines.clear();
    EXPECT_FALSE(Stamp(photo_, c.text, true, log_)) << c.text;
    EXPECT_EQ(log_.lines, std::vector<std::string>{"×" + std::string(c.message)});
    EXPECT_TRUE(std::filesystem::exists(test::U8Path(folder_ / "IMG_0001_JPG.bak"))) << c.text;
    EXPECT_EQ(MtimeUtc(photo_), kOldUtc);
    EXPECT_EQ(Contents(), original_);
  }
}

TEST_F(StampTest, AnOldTimeBefore1980FailsWithoutBackupAndLeavesTheFileClosed) {
  const std::int64_t old = UtcSeconds(1975, 6, 1, 12, 0, 0);
  SetMtimeUtc(photo_, old);
  EXPECT_FALSE(Stamp(photo_, "2008/10/30 17:03:40", true, log_));
  EXPECT_EQ(log_.lines, std::vector<std::string>{"×日付に変換できない値が渡されました"});
  EXPECT_FALSE(std::filesystem::exists(test::U8Path(folder_ / "IMG_0001_JPG.bak")));
  EXPECT_EQ(MtimeUtc(photo_), old);
  // Opening for writing again succeeds only if the photo was closed on the way out (no
  // sharing on Windows).
  const std::unique_ptr<PhotoFile> again = PhotoFile::Open(photo_);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->Writable());
}

// Files that nobody may write, also when the program runs as root: opened for the reader, yet
// the stamping step refuses them before anything is done.
TEST_F(StampTest, ReadOnlyFilesGetOneLineNoBackupAndKeepTheirTime) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    fs::perms perms;
  };
  const std::array<Case, 2> cases{{
      {"r--r--r--.JPG", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
      {"r--------.JPG", fs::perms::owner_read},
  }};
  for (const Case& c : cases) {
    const std::string path = folder_.Write(c.name, original_);
    SetMtimeUtc(path, kOldUtc);
    fs::permissions(test::U8Path(path), c.perms);
    RecordingLog log;
    Stamp(path, "2008/10/30 17:03:40", true, log);
    EXPECT_EQ(log.lines, std::vector<std::string>{"×ファイルが開けません"}) << c.name;
    EXPECT_FALSE(fs::exists(test::U8Path(BackupName(path)))) << c.name;
    EXPECT_EQ(MtimeUtc(path), kOldUtc) << c.name;
    EXPECT_EQ(ReadAll(path), original_) << c.name;
  }
}

TEST_F(StampTest, WhatIsNoFileIsNeverOpened) {
  // The reader reports these with its own line; the stamping step never gets them.
  EXPECT_EQ(PhotoFile::Open(folder_ / "gone.JPG"), nullptr);
  EXPECT_EQ(PhotoFile::Open(folder_.MakeFolder("dir.JPG")), nullptr);
}

TEST_F(StampTest, OtherRegionalSettingsRenderTheLogButParseTheSameDates) {
  TFormatSettings us;
  us.dateOrder = TFormatSettings::DateOrder::kMonthDayYear;
  us.twelveHourClock = true;
  us.hourLeadingZero = true;
  SetFormatSettings(us);
  Stamp(photo_, "2008/10/30 17:03:40", false, log_);
  EXPECT_EQ(log_.lines,
            std::vector<std::string>{"01/02/2020 03:04:06 AM -> 10/30/2008 05:03:40 PM"});
  EXPECT_EQ(MtimeUtc(photo_), LocalToUtc(2008, 10, 30, 17, 3, 40));
  SetFormatSettings(TFormatSettings{});
}

}  // namespace
}  // namespace shotdater

namespace shotdater {
namespace {

// A set that does not stick never moves the photo's time: the old time is put back and read
// back, through a file system that moves every time it is given as well, and a second run
// changes nothing. Only where even the old time cannot be kept does a second line say so.
TEST_F(StampTest, AFailedSetPutsBackTheOldTime) {
  struct Case {
    const char* why;
    std::vector<test::FaultRule> rules;
    bool oldTimeLine;
    std::int64_t after;  // the photo's time afterwards
  };
  const std::string arrow = std::string(kOldText) + " -> 2008/10/30 17:03:40";
  const std::array<Case, 5> cases{{
      {"every set refused",
       {{FaultPoint::kSetTimes, Fault::kIoError, "", 0, -1, {}}},
       false,
       kOldUtc},
      {"every set ignored",
       {{FaultPoint::kSetTimes, Fault::kIgnored, "", 0, -1, {}}},
       false,
       kOldUtc},
      {"every set shifted",
       {{FaultPoint::kSetTimes, Fault::kShifted, "", 0, -1, {}}},
       false,
       kOldUtc},
      {"the first set shifted",
       {{FaultPoint::kSetTimes, Fault::kShifted, "", 0, 1, {}}},
       false,
       kOldUtc},
      {"shifted, then refused",
       {{FaultPoint::kSetTimes, Fault::kShifted, "", 0, 1, {}},
        {FaultPoint::kSetTimes, Fault::kIoError, "", 0, -1, {}}},
       true,
       test::LocalToUtc(2008, 10, 30, 17, 3, 40) + kShiftSeconds},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetMtimeUtc(photo_, kOldUtc);
    std::vector<std::string> expected{arrow, "×日付が変更できません"};
    if (c.oldTimeLine) expected.push_back("×元の日付に戻せません");
    for (int run = 0; run < 2; ++run) {
      log_.lines.clear();
      {
        const test::ScopedFaults faults(c.rules);
        Stamp(photo_, "2008/10/30 17:03:40", false, log_);
      }
      if (c.oldTimeLine) break;  // the second run starts from the moved time
      EXPECT_EQ(log_.lines, expected) << run;
      EXPECT_EQ(MtimeUtc(photo_), c.after) << run;
      EXPECT_EQ(Contents(), original_);
    }
    if (c.oldTimeLine) {
      EXPECT_EQ(log_.lines, expected);
      EXPECT_EQ(MtimeUtc(photo_), c.after);
    }
  }
}

// A restore whose set does not stick leaves the photo with the time it had, as a stamping does.
TEST_F(StampTest, ARestoreWhoseSetDidNotStickPutsBackTheTimeItHad) {
  struct Case {
    const char* why;
    std::vector<test::FaultRule> rules;
    bool oldTimeLine;
    std::int64_t after;  // the photo's time afterwards
  };
  const std::int64_t stamped = test::LocalToUtc(2008, 10, 30, 17, 3, 40);
  const std::array<Case, 2> cases{{
      {"every set shifted",
       {{FaultPoint::kSetTimes, Fault::kShifted, "", 0, -1, {}}},
       false,
       stamped},
      {"shifted, then refused",
       {{FaultPoint::kSetTimes, Fault::kShifted, "", 0, 1, {}},
        {FaultPoint::kSetTimes, Fault::kIoError, "", 0, -1, {}}},
       true,
       kOldUtc + kShiftSeconds},
  }};
  const std::string backup = folder_.Write("IMG_0001_JPG.bak", original_);
  SetMtimeUtc(backup, kOldUtc);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetMtimeUtc(photo_, stamped);
    log_.lines.clear();
    {
      const test::ScopedFaults faults(c.rules);
      const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(photo_);
      const std::unique_ptr<PhotoFile> copy = PhotoFile::Open(backup);
      ASSERT_NE(photo, nullptr);
      EXPECT_EQ(RestoreFileDate(*photo, copy.get(), log_), Stamped::kFailed);
    }
    std::vector<std::string> expected{"2008/10/30 17:03:40 -> " + std::string(kOldText),
                                      "×日付が変更できません"};
    if (c.oldTimeLine) expected.push_back("×元の日付に戻せません");
    EXPECT_EQ(log_.lines, expected);
    EXPECT_EQ(MtimeUtc(photo_), c.after);
    EXPECT_EQ(Contents(), original_);
  }
}

}  // namespace
}  // namespace shotdater
