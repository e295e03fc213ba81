// shotdater-cli with several photos in flight: --jobs, and a log that is byte for byte the one
// that one photo at a time gives, with every kind of line the program writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "cli/cli.h"
#include "platform/datetime.h"
#include "support/file_times.h"
#include "support/heif_fixtures.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::MakeCr2;
using test::MakeJpeg;

constexpr std::int64_t kOldUtc = 1577930646;  // 2020-01-02 02:04:06 UTC

Bytes Patched(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> patch) {
  for (const std::uint8_t b : patch) bytes.at(at++) = b;
  return bytes;
}

// A card of photos with every outcome the log knows, in nested folders, the good photos many
// enough that workers finish them in all orders. Returns the paths to give the program: the
// card, one of its photos a second time, and a path that is not there.
std::vector<std::string> WriteMixedCard(const test::TempFolder& folder, const std::string& root) {
  const std::string dir = root + "/card/100CANON/";
  std::map<std::string, Bytes> files{
      {"empty.jpg", {}},
      {"noexif.jpg", Patched(MakeJpeg(), 6, {'X'})},
      {"notjpeg.jpg", Patched(MakeJpeg(), 1, {0xD9})},
      {"notheif.heic", MakeJpeg()},
      {"phone.HEIC", test::MakeHeif()},
      {"badexif.jpg", Patched(MakeJpeg(), 12, {'X', 'Y', 0, 42})},
      {"nodate.jpg", Patched(MakeJpeg(), 20, {0, 0})},
      {"later.jpg", Patched(MakeJpeg(), 30, {0xF4, 0xFF, 0xFF, 0x7F})},
      {"nodate.cr2", Patched(MakeCr2(), 16, {0, 0})},
      {"notraw.CR2", Patched(MakeCr2(), 8, {'c', 'r'})},
      {"zero.jpg", MakeJpeg("0000:00:00 00:00:00")},
      {"far.jpg", MakeJpeg("2150:01:01 00:00:00")},
      {"old.jpg", MakeJpeg()},
      {"readonly.jpg", MakeJpeg()},
      {"blocked.jpg", MakeJpeg()},
      {"notes.txt", MakeJpeg()},
  };
  for (int i = 0; i < 24; ++i) {
    const std::string n = std::to_string(1000 + i);
    files["IMG_" + n + (i % 3 == 0 ? ".CR2" : ".JPG")] =
        i % 3 == 0 ? MakeCr2("2008:10:30 17:03:" + n.substr(2))
                   : MakeJpeg("2008:10:30 17:03:" + n.substr(2));
    files["sub/IMG_" + n + ".jpeg"] = MakeJpeg();
    files["sub/deeper/IMG_" + n + ".JPG"] = MakeJpeg("2009:01:02 03:04:05");
  }
  for (const auto& [name, bytes] : files) {
    const std::string path = folder.Write(dir + name, bytes);
    test::SetMtimeUtc(path, kOldUtc);
  }
  test::SetMtimeUtc(folder / (dir + "old.jpg"), 100000000);  // 1973: no file date
  EXPECT_TRUE(test::MakeReadOnly(folder / (dir + "readonly.jpg")));
  folder.MakeFolder(dir + "blocked_jpg.bak");  // the backup's name taken by a folder
  folder.MakeFolder(dir + "folder.jpg");       // a folder named like a photo
  // The same photo by a second name.
  fs::create_hard_link(test::U8Path(folder / (dir + "IMG_1001.JPG")),
                       test::U8Path(folder / (dir + "sub/link.JPG")));
  return {folder / (root + "/card"), folder / (dir + "IMG_1002.JPG"),
          folder / (root + "/missing.jpg")};
}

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
  for (const char* line :
       {"×ファイルが開けません", "×ファイルが読めません", "×Exif情報がありません",
        "×JPEGではありません", "×Exif情報がおかしいです", "\n×日付情報が見つかりません",
        "\n日付情報が見つかりません", "×ファイルが読めなくなりました", "×RAWデータではありません",
        "×HEIFではありません", "phone.HEIC\n2020/01/02 3:04:06 -> 2008/10/30 17:03:40",
        "×'0000/00/00 00:00:00' は日付または時刻ではありません",
        "×日付に変換できない値が渡されました", "×日付が変更できません",
        "バックアップの作成に失敗しましたが、処理を続けます",
        "IMG_1002.JPG\n2008/10/30 17:03:02 -> 2008/10/30 17:03:02", "を検索"}) {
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
