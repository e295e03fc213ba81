// Movies through the whole program: each kind of movie gets its recording instant, shown in the
// log in local time; the header's time as local time with --movie-time local; --no-movie; the
// backup's name; a photo named like a movie. The zone is pinned far from UTC, so that local
// time and UTC differ by most of a day.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/format.h"
#include "cli/cli.h"
#include "stamp/stamp.h"
#include "support/file_times.h"
#include "support/movie_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/summary_line.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::kRecorded;
using test::MakeMovie;
using test::MtimeUtc;

class CliMovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormatSettings(TFormatSettings{});
    mp4_ = folder_.Write("MVI_0001.MP4", MakeMovie());
    mov_ = folder_.Write("IMG_0002.mov", MakeMovie({.headerFirst = true,
                                                    .created = test::kRecorded1904 + 3600,
                                                    .appleDate = "2019-08-10T19:32:26+0200"}));
    crm_ = folder_.Write("A001C002.CRM",
                         MakeMovie({.canonCmt1 = test::Cmt1Tiff(false), .brand = "crx "}));
    for (const std::string& movie : {mp4_, mov_, crm_}) test::SetMtimeUtc(movie, kOld);
  }

  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunCli(args, out_, err_);
  }
  // The log's lines before its summary line, which must end it.
  std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return test::WithoutSummary(lines);
  }

  static constexpr std::int64_t kOld = 1600000000;
  // Kiritimati's offset, +14:00, as a rule that needs no zone data.
  test::ScopedTimeZone tz_{"<+14>-14"};
  test::TempFolder folder_;
  std::string mp4_, mov_, crm_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CliMovieTest, EachMovieGetsTheInstantItWasRecorded) {
  ASSERT_EQ(Run({"--no-backup", mp4_, mov_, crm_}), 0) << out_.str() << err_.str();
  // The header's UTC time and Apple's time with its zone are one instant; Canon's Exif is the
  // camera's local time, as for its photos.
  EXPECT_EQ(MtimeUtc(mp4_), kRecorded);
  EXPECT_EQ(MtimeUtc(mov_), kRecorded);
  EXPECT_EQ(MtimeUtc(crm_), test::LocalToUtc(2008, 10, 30, 17, 3, 40));
  const std::vector<std::string> lines = OutLines();
  ASSERT_EQ(lines.size(), 6u) << out_.str();
  EXPECT_EQ(lines[0], "MVI_0001.MP4");
  EXPECT_EQ(lines[2], "IMG_0002.mov");
  EXPECT_EQ(lines[4], "A001C002.CRM");
  EXPECT_TRUE(lines[5].ends_with(" -> 2008/10/30 17:03:40")) << lines[5];
#ifndef _WIN32
  // The log shows the instant in local time. (Windows runs in the system's zone.)
  EXPECT_EQ(lines[1], "2020/09/14 2:26:40 -> 2019/08/11 7:32:26");
  EXPECT_EQ(lines[3], "2020/09/14 2:26:40 -> 2019/08/11 7:32:26");
#endif
}

TEST_F(CliMovieTest, TheHeaderTimeAsLocalTime) {
  ASSERT_EQ(Run({"--no-backup", "--movie-time", "local", mp4_, mov_, crm_}), 0) << out_.str();
  EXPECT_EQ(MtimeUtc(mp4_), test::LocalToUtc(2019, 8, 10, 17, 32, 26));
  EXPECT_TRUE(OutLines()[1].ends_with(" -> 2019/08/10 17:32:26")) << OutLines()[1];
  // Apple's time says its zone, Canon's is local anyway.
  EXPECT_EQ(MtimeUtc(mov_), kRecorded);
  EXPECT_EQ(MtimeUtc(crm_), test::LocalToUtc(2008, 10, 30, 17, 3, 40));

  ASSERT_EQ(Run({"--no-backup", "--movie-time=utc", mp4_}), 0);
  EXPECT_EQ(MtimeUtc(mp4_), kRecorded);
}

TEST_F(CliMovieTest, NoMovieLeavesThemAlone) {
  const std::string photo = folder_.Write("IMG_0003.JPG", test::MakeJpeg());
  ASSERT_EQ(Run({"--no-backup", "--no-movie", folder_.Path()}), 0);
  for (const std::string& movie : {mp4_, mov_, crm_}) EXPECT_EQ(MtimeUtc(movie), kOld) << movie;
  for (const std::string& line : OutLines()) {
    EXPECT_EQ(line.find("MVI_0001"), std::string::npos) << line;
    EXPECT_EQ(line.find("IMG_0002"), std::string::npos) << line;
  }
  EXPECT_NE(MtimeUtc(photo), kOld);
}

TEST_F(CliMovieTest, BackupsAndDamagedMovies) {
  ASSERT_EQ(Run({mp4_}), 0) << out_.str();
  const std::string backup = folder_ / "MVI_0001_MP4.bak";
  EXPECT_EQ(BackupName(mp4_), backup);
  EXPECT_EQ(test::ReadAll(backup), test::ReadAll(mp4_));
  EXPECT_EQ(MtimeUtc(backup), kOld);
  EXPECT_EQ(MtimeUtc(mp4_), kRecorded);

  // A photo named like a movie, and a movie cut before its header: one line each, times kept.
  const std::string photo = folder_.Write("clip.3gp", test::MakeJpeg());
  const test::Bytes whole = MakeMovie();
  const std::string cut = folder_.Write("cut.m4v", test::Bytes(whole.begin(), whole.end() - 40));
  test::SetMtimeUtc(photo, kOld);
  test::SetMtimeUtc(cut, kOld);
  EXPECT_EQ(Run({"--no-backup", photo, cut}), 1);
  EXPECT_EQ(OutLines(), (std::vector<std::string>{"clip.3gp", "×動画ファイルではありません",
                                                  "cut.m4v", "×ファイルが読めません"}));
  EXPECT_EQ(MtimeUtc(photo), kOld);
  EXPECT_EQ(MtimeUtc(cut), kOld);
}

}  // namespace
}  // namespace shotdater
