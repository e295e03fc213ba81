// shotdater-cli's preview (--dry-run) and undo (--restore), over whole trees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/texts.h"
#include "cli/cli.h"
#include "stamp/stamp.h"
#include "support/file_times.h"
#include "support/mixed_card.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/scoped_language.h"
#include "support/summary_line.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::Bytes;
using test::MakeCr2;
using test::MakeJpeg;

constexpr std::int64_t kOldUtc = 1577930646;  // 2020-01-02 02:04:06 UTC

// Every file of a tree: its bytes and its last-write time, by path.
std::map<std::string, std::pair<std::string, std::int64_t>> Snapshot(const std::string& top) {
  std::map<std::string, std::pair<std::string, std::int64_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test::U8Path(top))) {
    if (!entry.is_regular_file()) continue;
    const std::string path = test::U8String(entry.path());
    files[path] = {test::ReadText(path), test::MtimeUtc(path)};
  }
  return files;
}

class CliPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormatSettings(TFormatSettings{});
    // A tree of photos that end each way: stamped, failed, out of the stamp years, deeper down.
    for (int i = 0; i < 6; ++i) {
      Photo("card/IMG_" + std::to_string(100 + i) + ".JPG",
            MakeJpeg("2008:10:30 17:03:4" + std::to_string(i)));
    }
    Photo("card/sub/IMG_200.CR2", MakeCr2("2009:01:02 03:04:05"));
    Photo("card/noexif.jpg", test::Patched(MakeJpeg(), 6, {'X'}));
    Photo("card/far.jpg", MakeJpeg("2150:01:01 00:00:00"));
    Photo("card/zero.jpg", MakeJpeg("0000:00:00 00:00:00"));
    folder_.Write("card/notes.txt", std::string("no photo"));
  }
  std::string Photo(const std::string& relative, const Bytes& bytes) {
    const std::string path = folder_.Write(relative, bytes);
    test::SetMtimeUtc(path, kOldUtc);
    return path;
  }
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), {"--lang", "en"});
    return RunCli(args, out_, err_);
  }

  const test::ScopedLanguage restored_{Language::kJapanese};
  test::ScopedTimeZone tz_{"Asia/Tokyo"};
  test::TempFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CliPreviewTest, ADryRunChangesNoByteNorTimeAndPrintsWhatTheRunThenPrints) {
  const std::string card = folder_ / "card";
  const auto before = Snapshot(card);
  const int previewStatus = Run({"--dry-run", card});
  const std::string preview = out_.str();
  EXPECT_EQ(Snapshot(card), before) << "nothing written, not even a backup";
  EXPECT_EQ(err_.str(), "");

  const int runStatus = Run({card});
  EXPECT_EQ(out_.str(), preview);
  EXPECT_EQ(previewStatus, runStatus);
  EXPECT_EQ(test::SplitLines(preview).back(), test::SummaryLine(Language::kEnglish, 7, 3, 0));
  EXPECT_NE(Snapshot(card), before);

  // A second preview sees the photos stamped: nothing would change.
  EXPECT_EQ(Run({"--dry-run", "--no-backup", card}), kExitFailures);
  EXPECT_EQ(test::SplitLines(out_.str()).back(), test::SummaryLine(Language::kEnglish, 0, 3, 7));
}

TEST_F(CliPreviewTest, RestoreGivesBackTheOldTimesAndLeavesAPhotoEditedSinceAlone) {
  const std::string card = folder_ / "card";
  ASSERT_EQ(Run({card}), kExitFailures);  // the three that fail, as above
  const std::string edited = folder_ / "card/IMG_101.JPG";
  const std::string unsaved = folder_ / "card/IMG_102.JPG";
  const std::int64_t stamped = test::MtimeUtc(edited);
  {
    // Edited after the run: other bytes, and the editor's time.
    Bytes bytes = MakeJpeg("2008:10:30 17:03:41");
    bytes.push_back(0);
    folder_.Write("card/IMG_101.JPG", bytes);
    test::SetMtimeUtc(edited, stamped);
  }
  std::filesystem::remove(test::U8Path(BackupName(unsaved)));
  const std::int64_t unsavedTime = test::MtimeUtc(unsaved);

  // The preview of the undo changes nothing and says what the undo then says.
  const auto before = Snapshot(card);
  EXPECT_EQ(Run({"--dry-run", "--restore", card}), kExitFailures);
  const std::string preview = out_.str();
  EXPECT_EQ(Snapshot(card), before);

  EXPECT_EQ(Run({"--restore", card}), kExitFailures);
  EXPECT_EQ(out_.str(), preview);
  const std::vector<std::string> lines = test::SplitLines(out_.str());
  const auto after = [&](const std::string& name) {
    const auto at = std::find(lines.begin(), lines.end(), name);
    return at != lines.end() && at + 1 != lines.end() ? *(at + 1) : std::string("(none)");
  };
  EXPECT_EQ(after("IMG_101.JPG"), MessageText(Message::kBackupDiffers, Language::kEnglish));
  EXPECT_EQ(after("IMG_102.JPG"), MessageText(Message::kNoBackup, Language::kEnglish));
  // Every other photo that was stamped has its old time again, and its backup is as it was.
  for (const char* name :
       {"IMG_100.JPG", "IMG_103.JPG", "IMG_104.JPG", "IMG_105.JPG", "sub/IMG_200.CR2"}) {
    const std::string photo = folder_ / ("card/" + std::string(name));
    EXPECT_EQ(test::MtimeUtc(photo), kOldUtc) << name;
    EXPECT_EQ(test::ReadText(BackupName(photo)), test::ReadText(photo)) << name;
  }
  EXPECT_EQ(test::MtimeUtc(edited), stamped);
  EXPECT_EQ(test::MtimeUtc(unsaved), unsavedTime);
  // A photo never read had no backup made: it is told so and keeps its time. Those whose time
  // could not be set had theirs made, with the time they still have.
  EXPECT_EQ(after("noexif.jpg"), MessageText(Message::kNoBackup, Language::kEnglish));
  EXPECT_EQ(test::MtimeUtc(folder_ / "card/noexif.jpg"), kOldUtc);
  EXPECT_EQ(lines.back(), test::SummaryLine(Language::kEnglish, 5, 3, 2));

  // Undone already: a second undo changes nothing more.
  EXPECT_EQ(Run({"--restore", card}), kExitFailures);
  EXPECT_EQ(test::SplitLines(out_.str()).back(), test::SummaryLine(Language::kEnglish, 0, 3, 7));
}

}  // namespace
}  // namespace shotdater
