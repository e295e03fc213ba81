// The batch over failing storage, with faults injected at the platform's seam: a folder whose
// listing cannot be read is a failure line, never a folder that seems empty; a dropped item that
// cannot be checked is told, never passed over; a second drop keeps the backups of the first;
// a backup is looked for only where one may be.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/faults.h"
#include "batch/batch.h"
#include "batch_fixture.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/recording_host.h"
#include "support/scoped_env.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::BatchFixture;
using test::FaultRule;
using test::kArrow;
using test::kOldUtc;
using test::MtimeUtc;
using test::ReadAll;
using test::RecordingHost;
using test::ScopedFaults;
using test::SetMtimeUtc;

constexpr const char* kUnreadable = "×フォルダが読めません";

class StorageFaultsTest : public BatchFixture {
 protected:
  StorageFaultsTest() : BatchFixture(kDefaultJobs) {}
};

// A folder that cannot be opened or read: its line, then the failure line, whichever pass of
// the walk meets it; the rest of the drop goes on.
TEST_F(StorageFaultsTest, AFolderThatCannotBeListedIsAFailureLine) {
  const std::string photo = Photo("card/IMG_0001.JPG");
  const std::string other = Photo("other/b.jpg");
  struct Case {
    const char* why;
    bool subDir;
    FaultRule rule;
    bool photoTreated;
  };
  const std::array<Case, 4> cases{{
      {"cannot be opened",
       false,
       {FaultPoint::kListOpen, Fault::kIoError, "card", 0, -1, {}},
       false},
      {"cannot be opened, subfolders searched",
       true,
       {FaultPoint::kListOpen, Fault::kIoError, "card", 0, -1, {}},
       false},
      {"cannot be read", false, {FaultPoint::kListNext, Fault::kIoError, "card", 0, -1, {}}, false},
      {"interrupted once",
       false,
       {FaultPoint::kListNext, Fault::kInterrupted, "card", 0, 1, {}},
       // Windows has no interrupted calls: its read fails like any other.
       !test::kOnWindows},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetMtimeUtc(photo, kOldUtc);
    SetMtimeUtc(other, kOldUtc);
    host_.options[Option::kSubDir] = c.subDir;
    {
      const ScopedFaults faults({c.rule});
      batch_.WMDropFiles({folder_ / "card", folder_ / "other"});
    }
    std::vector<std::string> expected{Dir("card") + "を検索"};
    if (!c.photoTreated || c.subDir) expected.push_back(kUnreadable);
    if (c.photoTreated) expected.insert(expected.end(), {"IMG_0001.JPG", kArrow});
    expected.insert(expected.end(), {Dir("other") + "を検索", "b.jpg", kArrow});
    EXPECT_EQ(host_.log, expected);
    EXPECT_EQ(MtimeUtc(photo) != kOldUtc, c.photoTreated);
  }
}

// A listing that fails part-way: the photos listed before the failure are treated, and no photo
// after it is touched. The failure line comes after them, or right under the folder's line when
// subfolders are searched (the one listing serves both passes, so its failure is known first).
TEST_F(StorageFaultsTest, AListingThatFailsPartWayTreatsWhatCameBefore) {
  std::vector<std::string> photos;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
    photos.push_back(Photo("card/" + std::string(name)));
  for (const bool subDir : {false, true}) {
    SCOPED_TRACE(subDir ? "subfolders searched" : "this folder only");
    for (const std::string& photo : photos) SetMtimeUtc(photo, kOldUtc);
    host_.options[Option::kSubDir] = subDir;
    {
      const ScopedFaults faults({{FaultPoint::kListNext, Fault::kIoError, "card", 3, -1, {}}});
      batch_.WMDropFiles({folder_ / "card"});
    }
    ASSERT_GE(host_.log.size(), 2u);
    EXPECT_EQ(host_.log.front(), Dir("card") + "を検索");
    const std::size_t failureAt = subDir ? 1 : host_.log.size() - 1;
    EXPECT_EQ(host_.log.at(failureAt), kUnreadable);
    // The kinds are kept across drops: this drop's lines are the last ones.
    EXPECT_EQ(host_.kinds.at(host_.kinds.size() - host_.log.size() + failureAt),
              LineKind::kFailure);
    const std::size_t treated = (host_.log.size() - 2) / 2;
    EXPECT_GE(treated, 1u);
    EXPECT_LT(treated, photos.size());
    const auto stamped = std::count_if(photos.begin(), photos.end(),
                                       [](const std::string& p) { return MtimeUtc(p) != kOldUtc; });
    EXPECT_EQ(static_cast<std::size_t>(stamped), treated);
  }
}

// A dropped item whose check fails for another reason than absence gets its name and the
// failure line; a missing one is still passed over without a line.
TEST_F(StorageFaultsTest, ADroppedItemThatCannotBeCheckedIsTold) {
  const std::string card = Photo("card/IMG_0001.JPG");
  const std::string single = Photo("single.jpg");
  {
    const ScopedFaults faults({{FaultPoint::kExamine, Fault::kIoError, "card", 0, -1, {}},
                               {FaultPoint::kExamine, Fault::kIoError, "single", 0, -1, {}}});
    batch_.WMDropFiles({folder_ / "card", folder_ / "missing.jpg", single});
  }
  EXPECT_EQ(host_.log, (std::vector<std::string>{"card", kUnreadable, "single.jpg", kUnreadable}));
  EXPECT_EQ(MtimeUtc(card), kOldUtc);
  EXPECT_EQ(MtimeUtc(single), kOldUtc);
}

// A batch stopped part-way and dropped again, or any second drop with backups on: the photos
// stamped the first time keep the backups that hold their old time.
TEST_F(StorageFaultsTest, ASecondDropKeepsTheBackupsOfTheFirst) {
  host_.options[Option::kBackup] = true;
  Photo("card/a.jpg");
  Photo("card/b.jpg");
  batch_.WMDropFiles({folder_ / "card"});
  batch_.WMDropFiles({folder_ / "card"});
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MtimeUtc(folder_ / ("card/" + std::string(name) + ".jpg")),
              test::LocalToUtc(2008, 10, 30, 17, 3, 40));
    EXPECT_EQ(MtimeUtc(folder_ / ("card/" + std::string(name) + "_jpg.bak")), kOldUtc);
  }
  EXPECT_EQ(
      std::count(host_.log.begin(), host_.log.end(), "2008/10/30 17:03:40 -> 2008/10/30 17:03:40"),
      2);
}

// Backups with photos in flight and one at a time alike.
class BackupsTest : public BatchFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  BackupsTest() : BatchFixture(GetParam()) {}
  void SetUp() override {
    BatchFixture::SetUp();
    host_.options[Option::kBackup] = true;
  }
};

INSTANTIATE_TEST_SUITE_P(Jobs, BackupsTest, ::testing::Values(1u, 4u),
                         ::testing::PrintToStringParamName());

// The photo reached a second time within one drop, after its folder's listing may already have
// been read: the backup made the first time, which holds the photo's old time, is kept.
TEST_P(BackupsTest, APhotoReachedTwiceInOneDropKeepsItsFirstBackup) {
  // Each drop in a card of its own: "/a.jpg" names a photo of the card.
  const auto drops = std::to_array<std::array<std::string, 2>>({
      {"", ""},
      {"/a.jpg", ""},
      {"", "/a.jpg"},
  });
  for (std::size_t d = 0; d < drops.size(); ++d) {
    const std::string card = "card" + std::to_string(d);
    SCOPED_TRACE(card);
    const std::string names = "abcdefgh";
    for (const char name : names) Photo(card + "/" + name + ".jpg");
    batch_.WMDropFiles({folder_ / (card + drops[d][0]), folder_ / (card + drops[d][1])});
    for (const char name : names) {
      const std::string stem = folder_ / (card + "/" + name);
      EXPECT_EQ(MtimeUtc(stem + ".jpg"), test::LocalToUtc(2008, 10, 30, 17, 3, 40)) << stem;
      EXPECT_EQ(MtimeUtc(stem + "_jpg.bak"), kOldUtc) << stem;
    }
  }
}

// A folder's listing tells which backups are there: only those it holds (in any case of their
// letters) are looked at; a dropped file's is looked at too, as it came without a listing.
TEST_P(BackupsTest, OnlyBackupsThatTheListingHoldsAreLookedAt) {
  Photo("card/a.jpg");
  Photo("card/b.jpg");
  Photo("card/c.jpg");
  Photo("card/d.jpg");
  folder_.Write("card/c_jpg.bak", std::string("old"));
  folder_.Write("card/D_JPG.BAK", std::string("old"));
  Photo("other/e.jpg");
  ScopedFaults seen({});
  batch_.WMDropFiles({folder_ / "card", folder_ / "other/e.jpg"});

  std::vector<std::string> backups;
  for (const std::string& what : seen.Touched(FaultPoint::kExamine)) {
    if (what.find(".bak") != std::string::npos || what.find(".BAK") != std::string::npos) {
      backups.push_back(test::U8String(test::U8Path(what).filename()));
    }
  }
  std::sort(backups.begin(), backups.end());
  EXPECT_EQ(backups, (std::vector<std::string>{"c_jpg.bak", "d_jpg.bak", "e_jpg.bak"}));
  for (const char* name : {"a", "b", "c", "e"}) {
    SCOPED_TRACE(name);
    const std::string folder = std::string(name) == "e" ? "other/" : "card/";
    EXPECT_EQ(ReadAll(folder_ / (folder + name + "_jpg.bak")), test::MakeJpeg());
    EXPECT_EQ(MtimeUtc(folder_ / (folder + name + "_jpg.bak")), kOldUtc);
  }
}

}  // namespace
}  // namespace shotdater
