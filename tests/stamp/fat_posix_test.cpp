// A real FAT file system, as on a camera's memory card: times in two-second steps, no unnamed
// files. Made in a loop-mounted image, which needs root, mkfs.vfat and loop devices; where the
// machine has not all of them the test is skipped and says why (the read-back's table covers
// two-second times regardless).

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "stamp_fixture.h"

namespace shotdater {
namespace {

using test::LocalToUtc;
using test::MtimeUtc;
using test::SetMtimeUtc;
using test::SortedNames;
using test::Stamp;
using test::StampTest;

class FatCard {
 public:
  explicit FatCard(const test::TempFolder& temp) : mountPoint_(temp / "card") {
    if (::geteuid() != 0) {
      why_ = "mounting needs root";
      return;
    }
    if (std::system("command -v mkfs.vfat >/dev/null 2>&1") != 0) {
      why_ = "mkfs.vfat is not installed (dosfstools)";
      return;
    }
    const std::string image = temp / "card.img";
    if (std::system(("mkfs.vfat -C '" + image + "' 4096 >/dev/null 2>&1").c_str()) != 0 ||
        std::system(("mkdir '" + mountPoint_ + "'").c_str()) != 0) {
      why_ = "mkfs.vfat failed";
      return;
    }
    // tz=UTC: the card's local times are UTC, whatever zone the kernel was told of.
    if (std::system(("mount -o loop,tz=UTC '" + image + "' '" + mountPoint_ + "' >/dev/null 2>&1")
                        .c_str()) != 0) {
      why_ = "the image cannot be mounted here (no loop devices, or no vfat in this kernel)";
      return;
    }
    mounted_ = true;
  }
  ~FatCard() {
    if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
  }
  FatCard(const FatCard&) = delete;
  FatCard& operator=(const FatCard&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Path() const { return mountPoint_; }

 private:
  std::string mountPoint_;
  std::string why_;
  bool mounted_ = false;
};

TEST_F(StampTest, OnAFatCardTheOddSecondIsKeptAsFatCanAndTheBackupKept) {
  const FatCard card(folder_);
  if (!card.Mounted()) GTEST_SKIP() << card.Why();
  const std::string photo = card.Path() + "/IMG_0001.JPG";
  std::ofstream(photo, std::ios::binary)
      .write(reinterpret_cast<const char*>(original_.data()),
             static_cast<std::streamsize>(original_.size()));
  SetMtimeUtc(photo, kOldUtc);

  Stamp(photo, "2008/10/30 12:34:57", true, log_);
  // FAT keeps 12:34:56: taken as set, no failure line.
  EXPECT_EQ(log_.lines,
            std::vector<std::string>{std::string(kOldText) + " -> 2008/10/30 12:34:57"});
  EXPECT_EQ(MtimeUtc(photo), LocalToUtc(2008, 10, 30, 12, 34, 56));
  const std::string backup = card.Path() + "/IMG_0001_JPG.bak";
  EXPECT_EQ(test::ReadAll(backup), original_);
  EXPECT_EQ(MtimeUtc(backup), kOldUtc);
  EXPECT_EQ(SortedNames(card.Path()),
            (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));

  // Dropped again: the photo has its time as FAT keeps it, so the backup with the old time stays.
  log_.lines.clear();
  Stamp(photo, "2008/10/30 12:34:57", true, log_);
  EXPECT_EQ(log_.lines, std::vector<std::string>{"2008/10/30 12:34:56 -> 2008/10/30 12:34:57"});
  EXPECT_EQ(MtimeUtc(backup), kOldUtc);
  EXPECT_EQ(test::ReadAll(photo), original_);
}

}  // namespace
}  // namespace shotdater
