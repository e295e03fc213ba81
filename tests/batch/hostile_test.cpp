// The batch against trees and faults that users meet: files that vanish while a batch runs,
// unusual names, too few file handles, a disk that refuses the backup. Every failure is one line,
// the batch reaches its end, and no photo's bytes change.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/format.h"
#include "batch/batch.h"
#include "stamp/stamp.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::MakeJpeg;
using test::MtimeUtc;
using test::ReadAll;
using test::RecordingHost;
using test::SetMtimeUtc;

constexpr std::int64_t kOldUtc = 1577930646;
constexpr const char* kArrow = "2020/01/02 3:04:06 -> 2008/10/30 17:03:40";

class HostileFixture : public ::testing::Test {
 protected:
  explicit HostileFixture(unsigned jobs) : batch_(host_, jobs) {}
  void SetUp() override { SetFormatSettings(TFormatSettings{}); }

  std::string Photo(const std::string& relative, const Bytes& bytes = MakeJpeg()) {
    const std::string path = folder_.Write(relative, bytes);
    SetMtimeUtc(path, kOldUtc);
    return path;
  }

  test::ScopedTimeZone tz_{"Europe/Berlin"};
  test::TempFolder folder_;
  RecordingHost host_;
  Batch batch_;
};

class HostileTest : public HostileFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  HostileTest() : HostileFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Jobs, HostileTest, ::testing::Values(1u, 4u),
                         ::testing::PrintToStringParamName());

// Another program at work between two photos, which only one photo at a time can time.
class HostileOneAtATimeTest : public HostileFixture {
 protected:
  HostileOneAtATimeTest() : HostileFixture(1) {}
};

TEST_F(HostileOneAtATimeTest, AFileThatVanishesBeforeItsTurnGetsOneLine) {
  Photo("in/a.jpg");
  Photo("in/b.jpg");
  host_.options[Option::kBackup] = false;
  // Whichever photo comes first deletes the other one, as another program might.
  host_.onProcessMessages = [&] {
    for (const char* name : {"in/a.jpg", "in/b.jpg"}) {
      if (MtimeUtc(folder_ / name) == kOldUtc) fs::remove(test::U8Path(folder_ / name));
    }
  };
  batch_.WMDropFiles({folder_ / "in"});
  ASSERT_EQ(host_.log.size(), 5u);
  EXPECT_EQ(host_.log[2], kArrow);
  EXPECT_EQ(host_.log[4], "×ファイルが開けません");
}

// Treated under their real names; the log shows a control character or a stray byte escaped.
TEST_P(HostileTest, UnusualNamesAreTakenAsTheyAre) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"with space.jpg", "with space.jpg"},
      {"写真 2008年.JPG", "写真 2008年.JPG"},
      {"表.jpg", "表.jpg"},
      {"emoji 📷.jpeg", "emoji 📷.jpeg"},
      {"trail.jpg.JPG", "trail.jpg.JPG"},
      // A C1 control character, which names may hold on both systems.
      {"next\u0085line.jpg", "next\\u0085line.jpg"},
#ifndef _WIN32
      // Control characters, and bytes that are not UTF-8, which Windows names cannot hold.
      {"esc\x1b[31m.jpg", "esc\\x1b[31m.jpg"},
      {"tab\there.jpg", "tab\\there.jpg"},
      {"line\nbreak.jpg", "line\\nbreak.jpg"},
      {"latin1-\xE9\xE8.jpg", "latin1-\\xe9\\xe8.jpg"},
#endif
  };
  for (const auto& [name, shown] : cases) {
    const std::string path = Photo("names/" + name);
    host_.options[Option::kBackup] = true;
    batch_.WMDropFiles({path});
    EXPECT_EQ(host_.log, (std::vector<std::string>{shown, kArrow})) << name;
    EXPECT_EQ(ReadAll(path), MakeJpeg()) << name;
    EXPECT_EQ(ReadAll(BackupName(path)), MakeJpeg()) << name;
    EXPECT_EQ(MtimeUtc(BackupName(path)), kOldUtc) << name;
  }
}

#ifndef _WIN32
// Sets a resource limit for one test and puts the old one back.
class ScopedLimit {
 public:
  ScopedLimit(int resource, rlim_t value) : resource_(resource) {
    getrlimit(resource_, &old_);
    rlimit limit = old_;
    limit.rlim_cur = value;
    ok_ = setrlimit(resource_, &limit) == 0;
  }
  ~ScopedLimit() { setrlimit(resource_, &old_); }
  ScopedLimit(const ScopedLimit&) = delete;
  ScopedLimit& operator=(const ScopedLimit&) = delete;
  bool Ok() const { return ok_; }

 private:
  int resource_;
  rlimit old_{};
  bool ok_ = false;
};

TEST_P(HostileTest, ThousandsOfFailingFilesWithFewFileHandlesLeakNone) {
  constexpr int kBroken = 3000;
  for (int i = 0; i < kBroken; ++i) Photo("many/" + std::to_string(i) + ".jpg", Bytes{0xFF, 0xD8});
  Photo("many/sub/last.jpg");
  const std::string readOnly = Photo("many/sub/ro.jpg");
  fs::permissions(test::U8Path(readOnly), fs::perms::owner_read);
  {
    // So few that four workers' runs, each holding its photos open from the start, would take
    // every handle and leave a photo at its turn unable to open.
    ScopedLimit files(RLIMIT_NOFILE, 24);
    ASSERT_TRUE(files.Ok());
    batch_.WMDropFiles({folder_ / "many"});
  }
  EXPECT_EQ(std::count(host_.log.begin(), host_.log.end(), "×ファイルが読めません"), kBroken);
  EXPECT_EQ(std::count(host_.log.begin(), host_.log.end(), "×ファイルが開けません"), 1);
  EXPECT_EQ(std::count(host_.log.begin(), host_.log.end(), kArrow), 1);
  // Every file had its turn: sub's line and two files, then the folder's line and its files.
  EXPECT_EQ(host_.log.size(), 1u + 2u + 2u + 1u + 2u * kBroken);
  EXPECT_FALSE(host_.busy);
}

TEST_P(HostileTest, ABackupTheDiskRefusesLeavesNothingHalfWritten) {
  Bytes big = MakeJpeg();
  big.resize(64 * 1024, 0x55);  // scan data after the header
  const std::string photo = Photo("full/big.jpg", big);
  const std::string earlier = "earlier backup";
  const std::string oldBackup = folder_.Write("full/big_jpg.bak", earlier);
  {
    // The file-size limit stands for a full disk: writing past it fails with EFBIG.
    signal(SIGXFSZ, SIG_IGN);
    ScopedLimit size(RLIMIT_FSIZE, 16 * 1024);
    ASSERT_TRUE(size.Ok());
    batch_.WMDropFiles({photo});
  }
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(host_.log,
            (std::vector<std::string>{
                "big.jpg", "バックアップの作成に失敗しましたが、処理を続けます", kArrow}));
  EXPECT_EQ(ReadAll(photo), big);
  EXPECT_EQ(MtimeUtc(photo), test::LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(ReadAll(oldBackup), Bytes(earlier.begin(), earlier.end()));

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(test::U8Path(folder_ / "full"))) {
    names.push_back(test::U8String(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.jpg", "big_jpg.bak"}));
}

TEST_P(HostileTest, PipesAndDevicesNamedLikePhotosDoNotHang) {
  const std::string fifo = folder_ / "pipe.jpg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", test::U8Path(folder_ / "zero.jpg"));
  host_.options[Option::kBackup] = false;
  batch_.WMDropFiles({fifo, folder_ / "zero.jpg"});
  EXPECT_EQ(host_.log[0], "pipe.jpg");
  EXPECT_EQ(host_.log[1], "×ファイルが開けません");
  EXPECT_EQ(host_.log[2], "zero.jpg");
  EXPECT_EQ(host_.log[3], "×ファイルが開けません");
  EXPECT_EQ(host_.log.size(), 4u);
}
#endif

}  // namespace
}  // namespace shotdater
