#include "stamp/stamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/datetime.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "support/file_times.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::Bytes;
using test::LocalToUtc;
using test::MtimeUtc;
using test::ReadAll;
using test::RecordingLog;
using test::SetMtimeUtc;
using test::UtcSeconds;

TEST(BackupName, ReplacesTheExtensionDotAndKeepsItsCase) {
  struct Case {
    const char* path;
    const char* backup;
  };
  const std::array<Case, 5> cases{{
      {"IMG_0001.JPG", "IMG_0001_JPG.bak"},
      {"photos/img_0002.jpg", "photos/img_0002_jpg.bak"},
      {"a.b/c.d.Jpeg", "a.b/c.d_Jpeg.bak"},
      {"x.y/raw.CR2", "x.y/raw_CR2.bak"},
      {"x.y/noext", "x.y/noext.bak"},
  }};
  for (const Case& c : cases) EXPECT_EQ(BackupName(c.path), c.backup) << c.path;
}

class StampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormatSettings(TFormatSettings{});  // 2008/10/30 17:03:40
    photo_ = folder_.Write("IMG_0001.JPG", original_);
    SetMtimeUtc(photo_, kOldUtc);
  }

  Bytes Contents() const { return ReadAll(photo_); }

  // 2020-01-02 03:04:06 in Berlin (winter, UTC+1).
  static constexpr std::int64_t kOldUtc = 1577930646;
  static constexpr const char* kOldText = "2020/01/02 3:04:06";

  test::ScopedTimeZone tz_{"Europe/Berlin"};
  test::TempFolder folder_;
  const Bytes original_{0xFF, 0xD8, 0xFF, 0xE1, 1, 2, 3, 4, 5};
  std::string photo_;
  RecordingLog log_;
};

TEST_F(StampTest, SetsTheLocalTimeAndMakesAnExactBackupKeepingTheOldTime) {
  StampFileDate(photo_, "2008/10/30 17:03:40", true, log_);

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
  const std::array<Case, 3> cases{{
      {"2008/07/01 12:00:00", UtcSeconds(2008, 7, 1, 10, 0, 0)},    // CEST, UTC+2
      {"2008/01/15 12:00:00", UtcSeconds(2008, 1, 15, 11, 0, 0)},   // CET, UTC+1
      {"2021/03/28 01:59:58", UtcSeconds(2021, 3, 28, 0, 59, 58)},  // last minute of winter time
  }};
  for (const Case& c : cases) {
    StampFileDate(photo_, c.text, false, log_);
    EXPECT_EQ(MtimeUtc(photo_), c.utc) << c.text;
  }
  EXPECT_EQ(Contents(), original_);
}

TEST_F(StampTest, OddSecondsAreShownButCutToTheEvenSecondOnTheFile) {
  StampFileDate(photo_, "2008/10/30 12:34:57", false, log_);
  EXPECT_EQ(log_.lines.at(0), std::string(kOldText) + " -> 2008/10/30 12:34:57");
  EXPECT_EQ(MtimeUtc(photo_), LocalToUtc(2008, 10, 30, 12, 34, 56));
}

TEST_F(StampTest, MidnightAndDateOnlyTextsShowTheDateAlone) {
  for (const char* text : {"2008/10/30 00:00:00", "2008/10/30"}) {
    log_.lines.clear();
    SetMtimeUtc(photo_, kOldUtc);
    StampFileDate(photo_, text, false, log_);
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
    StampFileDate(photo_, c.text, false, log_);
    EXPECT_EQ(log_.lines, (std::vector<std::string>{std::string(kOldText) + " -> " + c.shown,
                                                    "×日付が変更できません"}))
        << c.text;
    EXPECT_EQ(MtimeUtc(photo_), kOldUtc) << c.text;
  }
}

TEST_F(StampTest, AnUnreadableDateTextRaisesAfterTheBackupAndKeepsTheTime) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::array<Case, 2> cases{{
      {"0000/00/00 00:00:00", "'0000/00/00 00:00:00' は日付または時刻ではありません"},
      {"", "'' は日付または時刻ではありません"},
  }};
  for (const Case& c : cases) {
    std::filesystem::remove(test::U8Path(folder_ / "IMG_0001_JPG.bak"));
    try {
      StampFileDate(photo_, c.text, true, log_);
      ADD_FAILURE() << "no EConvertError for '" << c.text << "'";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    EXPECT_TRUE(log_.lines.empty());
    EXPECT_TRUE(FileExists(folder_ / "IMG_0001_JPG.bak")) << c.text;
    EXPECT_EQ(MtimeUtc(photo_), kOldUtc);
    EXPECT_EQ(Contents(), original_);
  }
}

TEST_F(StampTest, AnOldTimeBefore1980RaisesWithoutBackupAndLeavesTheFileClosed) {
  const std::int64_t old = UtcSeconds(1975, 6, 1, 12, 0, 0);
  SetMtimeUtc(photo_, old);
  try {
    StampFileDate(photo_, "2008/10/30 17:03:40", true, log_);
    ADD_FAILURE() << "no EConvertError";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "日付に変換できない値が渡されました");
  }
  EXPECT_TRUE(log_.lines.empty());
  EXPECT_FALSE(FileExists(folder_ / "IMG_0001_JPG.bak"));
  EXPECT_EQ(MtimeUtc(photo_), old);
  // Opening again succeeds only if the stamping closed its handle (no sharing on Windows).
  const FileHandle handle = FileOpenReadWrite(photo_);
  EXPECT_NE(handle, kInvalidHandle);
  FileClose(handle);
}

TEST_F(StampTest, MissingAndUnopenableFilesGetOneLineAndNoBackup) {
  const std::string readOnly = folder_.Write("ro.JPG", original_);
  SetMtimeUtc(readOnly, kOldUtc);
  std::filesystem::permissions(test::U8Path(readOnly), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
  const std::string aFolder = folder_.MakeFolder("dir.JPG");
  struct Case {
    std::string path;
    const char* line;
  };
  const std::array<Case, 3> cases{{
      {folder_ / "gone.JPG", "×ファイルが見つかりません"},
      {aFolder, "×ファイルが見つかりません"},
      {readOnly, "×ファイルが開けません"},
  }};
  for (const Case& c : cases) {
    RecordingLog log;
    StampFileDate(c.path, "2008/10/30 17:03:40", true, log);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line}) << c.path;
    EXPECT_FALSE(FileExists(BackupName(c.path))) << c.path;
  }
  EXPECT_EQ(MtimeUtc(readOnly), kOldUtc);
  EXPECT_EQ(ReadAll(readOnly), original_);
}

TEST_F(StampTest, AnExistingBackupIsReplacedByTheFileAsItWasBeforeThisStamping) {
  const std::string backup = folder_.Write("IMG_0001_JPG.bak", std::string("old backup"));
  StampFileDate(photo_, "2008/10/30 17:03:40", true, log_);
  EXPECT_EQ(ReadAll(backup), original_);
  EXPECT_EQ(MtimeUtc(backup), kOldUtc);

  StampFileDate(photo_, "2009/01/01 10:00:00", true, log_);
  EXPECT_EQ(MtimeUtc(backup), LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(log_.lines.back(), "2008/10/30 17:03:40 -> 2009/01/01 10:00:00");
}

TEST_F(StampTest, AFailedBackupIsReportedAndThePhotoIsStillStamped) {
  folder_.MakeFolder("IMG_0001_JPG.bak");  // the backup's name is taken by a folder
  StampFileDate(photo_, "2008/10/30 17:03:40", true, log_);
  EXPECT_EQ(log_.lines,
            (std::vector<std::string>{"バックアップの作成に失敗しましたが、処理を続けます",
                                      std::string(kOldText) + " -> 2008/10/30 17:03:40"}));
  EXPECT_EQ(MtimeUtc(photo_), LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(Contents(), original_);
  // Nothing half-written is left beside the photo.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(test::U8Path(folder_.Path()))) {
    names.push_back(test::U8String(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
}

TEST_F(StampTest, OtherRegionalSettingsRenderTheLogButParseTheSameDates) {
  TFormatSettings us;
  us.dateOrder = TFormatSettings::DateOrder::kMonthDayYear;
  us.twelveHourClock = true;
  us.hourLeadingZero = true;
  SetFormatSettings(us);
  StampFileDate(photo_, "2008/10/30 17:03:40", false, log_);
  EXPECT_EQ(log_.lines,
            std::vector<std::string>{"01/02/2020 03:04:06 AM -> 10/30/2008 05:03:40 PM"});
  EXPECT_EQ(MtimeUtc(photo_), LocalToUtc(2008, 10, 30, 17, 3, 40));
  SetFormatSettings(TFormatSettings{});
}

}  // namespace
}  // namespace shotdater
