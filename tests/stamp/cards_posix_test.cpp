// Memory cards as a camera or a card reader gives them: FAT (two-second times, no unnamed files)
// through the kernel or through fusefat, exFAT through exfat-fuse. The FUSE drivers ignore a time
// that is left out of a call, and set a new file's times themselves when it is closed: the photo
// and its backup must keep their times all the same. Each card is an image made and mounted by
// the test; where the machine lacks what that needs (root, loop devices, FUSE, the Debian
// packages dosfstools, exfatprogs, fusefat, exfat-fuse) the card's case is skipped and says why.

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "base/faults.h"
#include "base/format.h"
#include "platform/file_instant.h"
#include "platform/local_time.h"
#include "stamp_fixture.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"

namespace shotdater {
namespace {

using test::LocalToUtc;
using test::MtimeUtc;
using test::SetMtimeUtc;
using test::SortedNames;
using test::Stamp;
using test::StampTest;

struct CardKind {
  const char* name;
  const char* tools;  // the programs that must be there, as a shell list
  const char* packages;
  bool needsRoot;
  // Makes the image IMAGE and mounts it on MOUNT (shell variables).
  const char* makeAndMount;
  bool twoSecondTimes;
};

void PrintTo(const CardKind& kind, std::ostream* out) {
  *out << kind.name;
}

bool Run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

class Card {
 public:
  Card(const test::TempFolder& temp, const CardKind& kind) : mountPoint_(temp / "card") {
    if (kind.needsRoot && ::geteuid() != 0) {
      why_ = "mounting it needs root";
      return;
    }
    if (!Run(std::string("for t in ") + kind.tools +
             "; do command -v $t >/dev/null 2>&1 || exit 1; done")) {
      why_ = std::string("its tools are not installed (") + kind.packages + ")";
      return;
    }
    if (!Run("mkdir '" + mountPoint_ + "'")) {
      why_ = "no mount point";
      return;
    }
    const std::string variables = "IMAGE='" + temp / "card.img" + "' MOUNT='" + mountPoint_ + "'; ";
    if (!Run(variables + "(" + kind.makeAndMount + ") >/dev/null 2>&1") ||
        !Run("mountpoint -q '" + mountPoint_ + "'")) {
      why_ =
          "the image cannot be made or mounted here (no loop devices, no FUSE, or no such "
          "file system in this kernel)";
      return;
    }
    mounted_ = true;
  }
  ~Card() {
    if (!mounted_) return;
    if (::geteuid() == 0) {
      ::umount2(mountPoint_.c_str(), MNT_DETACH);
    } else {
      Run("fusermount3 -u -z '" + mountPoint_ + "' >/dev/null 2>&1");
    }
  }
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Path() const { return mountPoint_; }

 private:
  std::string mountPoint_;
  std::string why_;
  bool mounted_ = false;
};

constexpr std::array<CardKind, 3> kCards{{
    // tz=UTC: the card's local times are UTC, whatever zone the kernel was told of.
    {"FAT through the kernel", "mkfs.vfat mount", "dosfstools", true,
     "mkfs.vfat -C \"$IMAGE\" 4096 && mount -o loop,tz=UTC \"$IMAGE\" \"$MOUNT\"", true},
    // The driver runs in the test's time zone, which it writes the card's local times in.
    {"FAT through fusefat", "mkfs.vfat fusefat", "dosfstools, fusefat", false,
     "mkfs.vfat -C \"$IMAGE\" 4096 && TZ=UTC fusefat -o rw+ \"$IMAGE\" \"$MOUNT\"", true},
    {"exFAT through exfat-fuse", "mkfs.exfat mount.exfat-fuse", "exfatprogs, exfat-fuse", true,
     "truncate -s 8M \"$IMAGE\" && mkfs.exfat \"$IMAGE\" && "
     "mount -t exfat-fuse -o loop \"$IMAGE\" \"$MOUNT\"",
     false},
}};

class CardTest : public StampTest, public ::testing::WithParamInterface<CardKind> {};

INSTANTIATE_TEST_SUITE_P(Kinds, CardTest, ::testing::ValuesIn(kCards),
                         [](const ::testing::TestParamInfo<CardKind>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST_P(CardTest, ThePhotoAndItsBackupKeepTheirTimes) {
  const Card card(folder_, GetParam());
  if (!card.Mounted()) GTEST_SKIP() << GetParam().name << ": " << card.Why();
  const std::string photo = card.Path() + "/IMG_0001.JPG";
  std::ofstream(photo, std::ios::binary)
      .write(reinterpret_cast<const char*>(original_.data()),
             static_cast<std::streamsize>(original_.size()));
  // Both times: the FUSE drivers ignore a call that leaves one out.
  const FileInstant old{kOldUtc, 0};
  ASSERT_TRUE(test::SetTimes(photo, {old, old}));

  Stamp(photo, "2008/10/30 12:34:57", true, log_);
  // FAT keeps 12:34:56: taken as set, no failure line.
  EXPECT_EQ(log_.lines,
            std::vector<std::string>{std::string(kOldText) + " -> 2008/10/30 12:34:57"});
  EXPECT_EQ(MtimeUtc(photo), LocalToUtc(2008, 10, 30, 12, 34, GetParam().twoSecondTimes ? 56 : 57));
  const std::string backup = card.Path() + "/IMG_0001_JPG.bak";
  EXPECT_EQ(test::ReadAll(backup), original_);
  EXPECT_EQ(MtimeUtc(backup), kOldUtc);
  EXPECT_EQ(SortedNames(card.Path()),
            (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));

  // Dropped again: the photo has its time as the card keeps it, so the backup with the old time
  // stays.
  // FAT's time, held already, is shown as both the old and the new one: nothing changes.
  log_.lines.clear();
  Stamp(photo, "2008/10/30 12:34:57", true, log_);
  const char* held = GetParam().twoSecondTimes ? "2008/10/30 12:34:56" : "2008/10/30 12:34:57";
  EXPECT_EQ(log_.lines, std::vector<std::string>{std::string(held) + " -> " + held});
  EXPECT_EQ(MtimeUtc(backup), kOldUtc);
  EXPECT_EQ(test::ReadAll(photo), original_);
}

// fusefat run in a zone outside UTC keeps every time it is given off by the zone's offset (Tokyo:
// nine hours earlier). The new time is told as not set, and the photo keeps its old time, the
// second run as the first, however often it is dropped.
TEST_F(StampTest, FusefatOutsideUtcNeverMovesAPhotosTime) {
  static constexpr CardKind kTokyoFat{
      "FAT through fusefat in Tokyo",
      "mkfs.vfat fusefat",
      "dosfstools, fusefat",
      false,
      "mkfs.vfat -C \"$IMAGE\" 4096 && TZ=Asia/Tokyo fusefat -o rw+ \"$IMAGE\" \"$MOUNT\"",
      true};
  const Card card(folder_, kTokyoFat);
  if (!card.Mounted()) GTEST_SKIP() << kTokyoFat.name << ": " << card.Why();
  const std::string photo = card.Path() + "/IMG_0001.JPG";
  std::ofstream(photo, std::ios::binary)
      .write(reinterpret_cast<const char*>(original_.data()),
             static_cast<std::streamsize>(original_.size()));
  const FileInstant old{kOldUtc, 0};
  ASSERT_TRUE(test::SetTimes(photo, {old, old}));
  if (MtimeUtc(photo) == kOldUtc) GTEST_SKIP() << "this fusefat keeps the times it is given";
  // What the card holds now is the photo's old time as far as the program can see.
  const std::int64_t held = MtimeUtc(photo);
  TDateTime heldLocal;
  ASSERT_TRUE(LocalTimeOfInstant(FileInstant{held, 0}, heldLocal));
  const std::vector<std::string> expected{"バックアップの作成に失敗しましたが、処理を続けます",
                                          DateTimeToStr(heldLocal) + " -> 2008/10/30 12:34:57",
                                          "×日付が変更できません"};
  for (int run = 0; run < 3; ++run) {
    log_.lines.clear();
    Stamp(photo, "2008/10/30 12:34:57", true, log_);
    EXPECT_EQ(log_.lines, expected) << run;
    EXPECT_EQ(MtimeUtc(photo), held) << run;
    EXPECT_EQ(test::ReadAll(photo), original_) << run;
  }
}

// A file system that takes a time and keeps none, tried at the platform's seam: a backup whose
// old time did not stick holds the bytes but not the time, which the backup warning tells; a
// photo whose new time did not stick gets the failure line and keeps its old time.
TEST_F(StampTest, TimesThatDoNotStickAreTold) {
  struct Case {
    const char* why;
    const char* within;  // whose times are ignored
    std::vector<std::string> lines;
    bool photoStamped;
  };
  const std::string arrow = std::string(kOldText) + " -> 2008/10/30 17:03:40";
  const std::array<Case, 2> cases{{
      {"the backup's", ".bak", {"バックアップの作成に失敗しましたが、処理を続けます", arrow}, true},
      {"every file's",
       "",
       {"バックアップの作成に失敗しましたが、処理を続けます", arrow, "×日付が変更できません"},
       false},
  }};
  const std::string backup = folder_ / "IMG_0001_JPG.bak";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(test::U8Path(backup));
    SetMtimeUtc(photo_, kOldUtc);
    log_.lines.clear();
    {
      // A backup made unnamed is "... (deleted)" to the system until it is named.
      std::vector<test::FaultRule> rules{
          {FaultPoint::kSetTimes, Fault::kIgnored, c.within, 0, -1, {}}};
      if (*c.within != '\0')
        rules.push_back({FaultPoint::kSetTimes, Fault::kIgnored, " (deleted)", 0, -1, {}});
      const test::ScopedFaults faults(std::move(rules));
      Stamp(photo_, "2008/10/30 17:03:40", true, log_);
    }
    EXPECT_EQ(log_.lines, c.lines);
    EXPECT_EQ(test::ReadAll(backup), original_);
    EXPECT_NE(MtimeUtc(backup), kOldUtc);
    EXPECT_EQ(MtimeUtc(photo_) != kOldUtc, c.photoStamped);
  }
}

}  // namespace
}  // namespace shotdater
