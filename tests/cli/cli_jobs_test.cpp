// shotdater-cli with several photos in flight: --jobs, and a log that is byte for byte the one
// that one photo at a time gives, with every kind of line the program writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "base/format.h"
#include "cli/cli.h"
#include "support/file_times.h"
#include "support/mixed_card.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::MakeJpeg;

using test::WriteMixedCard;

// Every file below a folder with its bytes and last-write time, by its path below the folder.
std::map<std::string, std::pair<Bytes, std::int64_t>> Contents(const std::string& top) {
  std::map<std::string, std::pair<Bytes, std::int64_t>> contents;
  for (const auto& entry : fs::recursive_directory_iterator(test::U8Path(top))) {
    const std::string path = test::U8String(entry.path());
    const std::string below = test::U8String(fs::relative(entry.path(), test::U8Path(top)));
    contents[below] = {entry.is_directory() ? Bytes{} : test::ReadAll(path),
                       entry.is_directory() ? 0 : test::MtimeUtc(path)};
  }
  return contents;
}

class CliJobsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFormatSettings(TFormatSettings{}); }

  // Runs the program; the log with the folder's own path written as "<top>".
  int Run(const std::vector<std::string>& args, std::string& log) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    log = out.str();
    for (std::size_t at; (at = log.find(folder_.Path())) != std::string::npos;) {
      log.replace(at, folder_.Path().size(), "<top>");
    }
    return status;
  }

  test::ScopedTimeZone tz_{"Europe/Berlin"};
  test::TempFolder folder_;
};

TEST_F(CliJobsTest, TheLogIsTheSameWithPhotosInFlightAsOneAtATime) {
  // Two cards alike, one for each run, under the same name in two folders.
  std::vector<std::string> one = WriteMixedCard(folder_, "one/top");
  std::vector<std::string> many = WriteMixedCard(folder_, "many/top");
  one.insert(one.begin(), {"--jobs", "1"});
  many.insert(many.begin(), {"--jobs", "16"});
  std::string oneLog;
  std::string manyLog;
  const int oneStatus = Run(one, oneLog);
  const int manyStatus = Run(many, manyLog);
  // The folder of each run written alike.
  for (std::string* log : {&oneLog, &manyLog}) {
    for (const char* run : {"one/top", "many/top", "one\\top", "many\\top"}) {
      for (std::size_t at; (at = log->find(run)) != std::string::npos;) {
        log->replace(at, std::string(run).size(), "CARD");
      }
    }
  }
  EXPECT_EQ(manyLog, oneLog);
  EXPECT_EQ(oneStatus, kExitFailures);
  EXPECT_EQ(manyStatus, oneStatus);
  // The card does give every kind of line, so that the comparison covers them all.
  const std::vector<std::string> lines = test::SplitLines(oneLog);
  for (const test::CardLine& line : test::kMixedCardLines) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line.japanese), lines.end()) << line.japanese;
  }
  for (const char* line : {"IMG_1002.JPG\n2008/10/30 17:03:02 -> 2008/10/30 17:03:02",
                           "phone.HEIC\n2020/01/02 3:04:06 -> 2008/10/30 17:03:40", "を検索"}) {
    EXPECT_NE(oneLog.find(line), std::string::npos) << line;
  }
  // And both runs leave the same files behind, with the same times.
  EXPECT_EQ(Contents(folder_ / "many/top"), Contents(folder_ / "one/top"));
}

TEST_F(CliJobsTest, JobsTakesANumberFromOneTo64) {
  const std::string photo = folder_.Write("a.jpg", MakeJpeg());
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases{
      {{"--jobs", "1", photo}, kExitOk},     {{"--jobs=64", photo}, kExitOk},
      {{"--jobs", "0", photo}, kExitUsage},  {{"--jobs", "65", photo}, kExitUsage},
      {{"--jobs", "x", photo}, kExitUsage},  {{"--jobs=", photo}, kExitUsage},
      {{"--jobs", "-3", photo}, kExitUsage}, {{photo, "--jobs"}, kExitUsage},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli(c.args, out, err), c.status) << joined;
    if (c.status == kExitUsage) {
      EXPECT_TRUE(err.str().starts_with("shotdater-cli: --jobs takes a number from 1 to 64\n"))
          << joined << err.str();
    }
  }
}

}  // namespace
}  // namespace shotdater
