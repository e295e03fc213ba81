// Movies made by a real encoder: ffmpeg's MP4, MOV, M4V, 3GP and 3G2 with the header box last
// (its default) and first (+faststart), their times written by ffmpeg and by exiftool (Apple's
// creation date with its zone, the movie header's time); each must give the instant exiftool
// reads from it with QuickTime's times taken as UTC. Skipped where a tool is not installed, and
// under Windows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/texts.h"
#include "exifdate/movie_reader.h"
#include "platform/photo_file.h"
#include "support/movie_fixtures.h"
#include "support/temp_folder.h"
#include "support/tool_output.h"

namespace shotdater::test {
namespace {

#ifndef _WIN32
// The instant exiftool takes for the movie, as our reader's rules choose: Apple's creation date
// first, else the movie header's.
std::string ExiftoolInstant(const std::string& path) {
  std::string lines = Output(
      "exiftool -api QuickTimeUTC -d %s -s -s -s -Keys:CreationDate "
      "-QuickTime:CreateDate '" +
      path + "' 2>&1");
  return lines.substr(0, lines.find('\n'));
}

std::string OurInstant(const std::string& path) {
  const std::unique_ptr<PhotoFile> movie = PhotoFile::Open(path);
  if (!movie) return "cannot open";
  const ReadResult result = ReadMovieDateUtc(movie->Stream());
  if (!result) return MessageText(result.Failure());
  if (!result.Time().instant) return "a local time: " + result.Time().text;
  return std::to_string(*result.Time().instant);
}
#endif

TEST(MovieTools, ExiftoolReadsTheSameInstant) {
#ifdef _WIN32
  GTEST_SKIP() << "ffmpeg and exiftool are run on Linux";
#else
  if (!Installed("ffmpeg") || !Installed("exiftool"))
    GTEST_SKIP() << "ffmpeg or exiftool is not installed";
  TempFolder folder;
  const std::string encode =
      "ffmpeg -v error -y -f lavfi -i color=c=black:s=176x144:d=0.2:r=5 -c:v mpeg4 "
      "-metadata creation_time=2019-08-10T17:32:26Z ";
  const std::string keys = "exiftool -q -overwrite_original '-Keys:CreationDate=";
  const std::string header =
      "exiftool -q -overwrite_original -api QuickTimeUTC "
      "'-QuickTime:CreateDate=";
  const struct {
    const char* name;
    const char* options;  // ffmpeg's, then exiftool's value where it writes one
    const char* keysDate;
    const char* headerDate;
    const char* instant;
  } kMovies[] = {
      {"a.mp4", "", nullptr, nullptr, "1565458346"},
      {"b.mp4", "-movflags +faststart", nullptr, nullptr, "1565458346"},
      {"c.mov", "", nullptr, nullptr, "1565458346"},
      {"d.mov", "-movflags +faststart", nullptr, nullptr, "1565458346"},
      {"e.m4v", "-f mp4", nullptr, nullptr, "1565458346"},
      {"f.3gp", "", nullptr, nullptr, "1565458346"},
      {"g.3g2", "-movflags +faststart", nullptr, nullptr, "1565458346"},
      {"h.mov", "", "2020:01:02 03:04:05+09:00", nullptr, "1577901845"},
      {"i.mov", "-movflags +faststart", "2020:01:01 08:04:05-10:00", nullptr, "1577901845"},
      {"j.mp4", "", "2020:01:01 18:04:05Z", nullptr, "1577901845"},
      {"k.mp4", "", nullptr, "2021:05:06 07:08:09Z", "1620284889"},
      {"l.mov", "-movflags +faststart", nullptr, "2021:05:06 07:08:09Z", "1620284889"},
      {"m.mov", "", "2020:01:02 03:04:05+09:00", "2021:05:06 07:08:09Z", "1577901845"},
  };
  for (const auto& m : kMovies) {
    SCOPED_TRACE(m.name);
    const std::string path = folder / m.name;
    ASSERT_EQ(std::system((encode + m.options + " '" + path + "'").c_str()), 0);
    if (m.keysDate) {
      ASSERT_EQ(std::system((keys + m.keysDate + "' '" + path + "'").c_str()), 0);
    }
    if (m.headerDate) {
      ASSERT_EQ(std::system((header + m.headerDate + "' '" + path + "'").c_str()), 0);
    }
    EXPECT_EQ(ExiftoolInstant(path), m.instant);
    EXPECT_EQ(OurInstant(path), m.instant);
  }
#endif
}

// The fixtures made in code are the real structure too: exiftool reads the same time from them,
// the header's and Apple's as the instant, Canon's Exif as the camera's local time.
TEST(MovieTools, ExiftoolReadsTheFixturesAlike) {
#ifdef _WIN32
  GTEST_SKIP() << "exiftool is run on Linux";
#else
  if (!Installed("exiftool")) GTEST_SKIP() << "exiftool is not installed";
  TempFolder folder;
  const struct {
    const char* name;
    Bytes bytes;
    const char* exiftool;  // the instant, or Canon's IFD0 time
  } kFixtures[] = {
      {"a.mp4", MakeMovie(), "1565458346"},
      {"b.mp4", MakeMovie({.headerFirst = true, .sizes = SizeForm::k64, .headerVersion = 1}),
       "1565458346"},
      {"c.mov", MakeMovie({.appleDate = "2020-01-02T03:04:05+0900", .brand = "qt  "}),
       "1577901845"},
      {"d.3gp", MakeMovie({.headerFirst = true, .movieData = 70000, .brand = "3gp4"}),
       "1565458346"},
      {"e.crm", MakeMovie({.canonCmt1 = Cmt1Tiff(false), .brand = "crx "}), "2008:10:30 17:03:40"},
      {"f.mp4", MakeMovie({.canonCmt1 = Cmt1Tiff(true)}), "2008:10:30 17:03:40"},
  };
  for (const auto& f : kFixtures) {
    SCOPED_TRACE(f.name);
    const std::string path = folder.Write(f.name, f.bytes);
    const std::unique_ptr<PhotoFile> movie = PhotoFile::Open(path);
    ASSERT_TRUE(movie);
    const ReadResult result = ReadMovieDateUtc(movie->Stream());
    ASSERT_TRUE(result) << MessageText(result.Failure());
    if (result.Time().instant) {
      EXPECT_EQ(ExiftoolInstant(path), f.exiftool);
      EXPECT_EQ(std::to_string(*result.Time().instant), f.exiftool);
    } else {
      EXPECT_EQ(Output("exiftool -s -s -s -IFD0:ModifyDate '" + path + "'"),
                std::string(f.exiftool) + "\n");
      ASSERT_TRUE(result.Time().local);
      EXPECT_EQ(*result.Time().local, (TDateTime{2008, 10, 30, 17, 3, 40}));
    }
    EXPECT_EQ(Output("exiftool -s -s -s -Warning '" + path + "'"), "");
  }
#endif
}

}  // namespace
}  // namespace shotdater::test
