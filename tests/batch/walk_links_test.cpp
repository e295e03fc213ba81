// The walk stays inside the drop: a link met in a dropped folder is not followed, to a file or
// to a folder, while a dropped link is; a subfolder swapped between its listing and its walk is
// not entered. Links are made where the system lets this user make them.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "base/faults.h"
#include "batch_fixture.h"
#include "stamp/stamp.h"
#include "support/file_times.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::BatchFixture;
using test::FaultRule;
using test::kArrow;
using test::kOldUtc;
using test::MtimeUtc;
using test::ScopedFaults;

constexpr const char* kReplaced = "×検索中にフォルダが置き換えられました";

class WalkLinksTest : public BatchFixture {
 protected:
  WalkLinksTest() : BatchFixture(kDefaultJobs) {}

  void SetUp() override {
    BatchFixture::SetUp();
    host_.options[Option::kBackup] = true;
    outsidePhoto_ = Photo("outside/IN_OUTDIR.JPG");
    Photo("outside/deeper/b.jpg");
  }

  // A link at the relative path to target; false where this user may make none (Windows
  // without the right), so that the case is passed over with its reason.
  bool Link(const std::string& target, const std::string& relative, bool toFolder) {
    std::error_code error;
    const fs::path at = test::U8Path(folder_ / relative);
    if (toFolder) {
      fs::create_directory_symlink(test::U8Path(target), at, error);
    } else {
      fs::create_symlink(test::U8Path(target), at, error);
    }
    return !error;
  }

  // Nothing outside the drop was touched: the photos there keep their time, and no backup
  // stands beside them.
  void ExpectOutsideUntouched() {
    for (const char* name : {"outside/IN_OUTDIR.JPG", "outside/deeper/b.jpg"}) {
      EXPECT_EQ(MtimeUtc(folder_ / name), kOldUtc) << name;
      EXPECT_FALSE(fs::exists(test::U8Path(BackupName(folder_ / name)))) << name;
    }
  }

  std::string outsidePhoto_;
};

TEST_F(WalkLinksTest, LinksInADroppedFolderAreNotFollowed) {
  Photo("drop/a.jpg");
  Photo("drop/sub/c.jpg");
  if (!Link(outsidePhoto_, "drop/to_photo.jpg", false) ||
      !Link(folder_ / "outside", "drop/to_folder", true) ||
      !Link(folder_ / "drop/sub", "drop/to_sub", true) ||
      !Link(folder_ / "drop/a.jpg", "drop/to_a.jpg", false)) {
    GTEST_SKIP() << "this user cannot make symbolic links here";
  }
  host_.options[Option::kSubDir] = true;
  batch_.WMDropFiles({folder_ / "drop"});

  const std::vector<std::string> expected{
      Dir("drop/sub") + "を検索", "c.jpg", kArrow, Dir("drop") + "を検索", "a.jpg", kArrow,
  };
  EXPECT_EQ(host_.log, expected);
  ExpectOutsideUntouched();
  EXPECT_FALSE(fs::exists(test::U8Path(folder_ / "drop/to_photo_jpg.bak")));
}

TEST_F(WalkLinksTest, ADroppedLinkIsFollowed) {
  if (!Link(folder_ / "outside", "to_folder", true) ||
      !Link(outsidePhoto_, "to_photo.JPG", false)) {
    GTEST_SKIP() << "this user cannot make symbolic links here";
  }
  host_.options[Option::kSubDir] = true;
  batch_.WMDropFiles({folder_ / "to_photo.JPG"});
  EXPECT_EQ(host_.log, (std::vector<std::string>{"to_photo.JPG", kArrow}));
  EXPECT_NE(MtimeUtc(outsidePhoto_), kOldUtc);

  batch_.WMDropFiles({folder_ / "to_folder"});
  const std::vector<std::string> expected{
      Dir("to_folder/deeper") + "を検索", "b.jpg",         kArrow,
      Dir("to_folder") + "を検索",        "IN_OUTDIR.JPG",
  };
  ASSERT_EQ(host_.log.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(host_.log.begin(), host_.log.begin() + 5), expected);
  EXPECT_NE(MtimeUtc(folder_ / "outside/deeper/b.jpg"), kOldUtc);
}

// Another program swaps the subfolder between the listing and the walk, for a link to somewhere
// else or for another folder: one line, and nothing done in what stands there now.
TEST_F(WalkLinksTest, ASubfolderSwappedMidWalkIsNotEntered) {
  struct Case {
    const char* why;
    bool link;
  };
  for (const Case& swap : {Case{"for a link", true}, Case{"for another folder", false}}) {
    SCOPED_TRACE(swap.why);
    fs::remove_all(test::U8Path(folder_ / "drop"));
    fs::remove_all(test::U8Path(folder_ / "away"));
    Photo("drop/a.jpg");
    Photo("drop/sub/c.jpg");
    if (swap.link && !Link(folder_ / "outside", "probe", true)) {
      std::cout << "[ SKIPPED  ] " << swap.why << ": this user cannot make symbolic links here\n";
      continue;
    }
    fs::remove(test::U8Path(folder_ / "probe"));
    bool swapped = false;
    ScopedFaults faults(
        {FaultRule{FaultPoint::kSubOpen, Fault::kNone, "sub", 0, 1, [&] {
                     fs::rename(test::U8Path(folder_ / "drop/sub"), test::U8Path(folder_ / "away"));
                     if (swap.link) {
                       swapped = Link(folder_ / "outside", "drop/sub", true);
                     } else {
                       fs::copy(test::U8Path(folder_ / "outside"),
                                test::U8Path(folder_ / "drop/sub"), fs::copy_options::recursive);
                       swapped = true;
                     }
                   }}});
    host_.options[Option::kSubDir] = true;
    batch_.WMDropFiles({folder_ / "drop"});
    ASSERT_TRUE(swapped);
    const std::vector<std::string> expected{
        Dir("drop/sub") + "を検索", kReplaced, Dir("drop") + "を検索", "a.jpg", kArrow,
    };
    EXPECT_EQ(host_.log, expected);
    ExpectOutsideUntouched();
    EXPECT_EQ(MtimeUtc(folder_ / "away/c.jpg"), kOldUtc);
    if (!swap.link) {
      EXPECT_FALSE(fs::exists(test::U8Path(folder_ / "drop/sub/IN_OUTDIR_JPG.bak")));
    }
  }
}

// A photo swapped for a link to one outside between the listing and its open is not opened.
TEST_F(WalkLinksTest, APhotoSwappedForALinkIsNotOpened) {
  Photo("drop/a.jpg");
  Photo("drop/sub/c.jpg");
  if (!Link(folder_ / "outside", "probe", true)) {
    GTEST_SKIP() << "this user cannot make symbolic links here";
  }
  fs::remove(test::U8Path(folder_ / "probe"));
  // The subfolder's open comes after the listing of drop and before its photos' turn.
  ScopedFaults faults({FaultRule{FaultPoint::kSubOpen, Fault::kNone, "sub", 0, 1, [&] {
                                   fs::remove(test::U8Path(folder_ / "drop/a.jpg"));
                                   Link(outsidePhoto_, "drop/a.jpg", false);
                                 }}});
  host_.options[Option::kSubDir] = true;
  batch_.WMDropFiles({folder_ / "drop"});
  const std::vector<std::string> expected{
      Dir("drop/sub") + "を検索", "c.jpg", kArrow,
      Dir("drop") + "を検索",     "a.jpg", "×ファイルが開けません",
  };
  EXPECT_EQ(host_.log, expected);
  ExpectOutsideUntouched();
}

}  // namespace
}  // namespace shotdater
