// The photo's backup copy, on both systems: it replaces an earlier one whole or not at all, keeps
// one that must be kept, takes its name once whole, and reports the time it has once named.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/faults.h"
#include "base/stop.h"
#include "photo_file_cases.h"
#include "platform/file_instant.h"
#include "platform/photo_file.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::At;
using test::Bytes;
using test::kOldTimes;
using test::Names;
using test::Pattern;
using test::Show;
using test::TempFolder;

TEST(PhotoFile, CopyToReplacesAnEarlierBackupThenTheTimeIsSet) {
  TempFolder temp;
  const Bytes contents = Pattern(300'001);
  const std::string photo = temp.Write("IMG_0001.JPG", contents);
  ASSERT_TRUE(test::SetTimes(photo, kOldTimes));
  const std::string backup = temp.Write("IMG_0001_JPG.bak", "an older backup, longer or not");
  const FileInstant stamp = At(2008, 10, 30, 16, 3, 40);
  {
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    const CopyResult copy = file->CopyTo(backup);
    ASSERT_TRUE(copy);
    // The time read back once the copy is named is the one it has.
    EXPECT_EQ(copy.lastWrite, std::optional<FileInstant>(kOldTimes.write));
    EXPECT_EQ(test::ReadAll(backup), contents);
    EXPECT_EQ(test::TimesOf(backup).write, kOldTimes.write);
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));

    ASSERT_TRUE(file->SetLastWrite(stamp));
    FileInstant read;
    ASSERT_TRUE(file->LastWrite(read));
    EXPECT_EQ(read, stamp) << Show(read);
  }
  EXPECT_EQ(test::TimesOf(photo).write, stamp);
  EXPECT_EQ(test::TimesOf(backup).write, kOldTimes.write);
  EXPECT_EQ(test::ReadAll(photo), contents);

  // An empty photo makes an empty backup.
  const std::string empty = temp.Write("empty.jpg", Bytes{});
  const std::unique_ptr<PhotoFile> file = PhotoFile::Open(empty);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->CopyTo(backup));
  EXPECT_TRUE(test::ReadAll(backup).empty());
}

// An earlier backup that the user made read-only is neither deleted nor replaced; the photo is
// still stamped.
TEST(PhotoFile, CopyToKeepsAReadOnlyEarlierBackup) {
  TempFolder temp;
  const std::string photo = temp.Write("IMG_0001.JPG", Pattern(1'000));
  const Bytes earlier{'k', 'e', 'p', 't'};
  const std::string backup = temp.Write("IMG_0001_JPG.bak", earlier);
  ASSERT_TRUE(test::SetTimes(backup, kOldTimes));
  ASSERT_TRUE(test::MakeReadOnly(backup));
  const std::vector<std::string> before = Names(temp.Path());
  const FileInstant stamp = At(2008, 10, 30, 16, 3, 40);
  {
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->CopyTo(backup));
    EXPECT_TRUE(file->SetLastWrite(stamp));
  }
  EXPECT_EQ(test::ReadAll(backup), earlier);
  EXPECT_EQ(test::TimesOf(backup).write, kOldTimes.write);
  EXPECT_EQ(Names(temp.Path()), before);
  EXPECT_EQ(test::TimesOf(photo).write, stamp);
}

TEST(PhotoFile, AFailedCopyLeavesNothingBehind) {
  TempFolder temp;
  const Bytes contents = Pattern(70'000);
  const std::string photo = temp.Write("a.jpg", contents);
  const std::string folder = temp.MakeFolder("a_jpg.bak");
  const std::vector<std::string> before = Names(temp.Path());
  struct Case {
    const char* why;
    std::string target;
    bool stop;
    bool namingFails;
  };
  const std::array<Case, 4> cases{{
      {"onto a folder", folder, false, false},
      {"into a missing folder", temp / "no/such/a_jpg.bak", false, false},
      // A signal or the end of the session: the copy stops and its temporary file goes.
      {"a stop requested", temp / "b_jpg.bak", true, false},
      {"its name cannot be given", temp / "c_jpg.bak", false, true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    if (c.stop) RequestStop(0);
    test::ScopedFaults faults(
        {{FaultPoint::kName, c.namingFails ? Fault::kIoError : Fault::kNone, {}, 0, -1, {}}});
    EXPECT_FALSE(file->CopyTo(c.target));
    ClearStopRequest();
    EXPECT_EQ(Names(temp.Path()), before);
    EXPECT_TRUE(Names(folder).empty());
  }
  EXPECT_EQ(test::ReadAll(photo), contents);
}

// Faults of failing storage while the backup is copied: a copy that is not exactly the photo
// as it was opened is no backup, and an earlier backup that cannot be examined may be there and
// is kept. Neither leaves anything beside the photo.
TEST(PhotoFile, CopyToMakesAWholeBackupOrNone) {
  const Bytes contents = Pattern(2'700);
  const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  struct Case {
    const char* why;
    test::FaultRule rule;
    bool copied;
  };
  std::string photo;  // the photo of the case at hand, for what another program does to it
  const auto grow = [&photo] {
    std::ofstream(test::U8Path(photo), std::ios::binary | std::ios::app) << "more";
  };
  const std::array<Case, 8> cases{{
      {"as it is", {FaultPoint::kCopyStep, Fault::kNone, {}, 0, 0, {}}, true},
      // A flaky share or a file system that lies: the end comes before the photo's size.
      {"the copy ends early", {FaultPoint::kCopyStep, Fault::kEndsEarly, {}, 0, -1, {}}, false},
      // Another program writes to the photo while it is copied.
      {"the photo grows meanwhile", {FaultPoint::kCopyStep, Fault::kNone, {}, 0, 1, grow}, false},
      {"the earlier backup cannot be examined",
       {FaultPoint::kExamine, Fault::kIoError, "IMG_0001_JPG.bak", 0, -1, {}},
       false},
      {"its examination is interrupted once",
       {FaultPoint::kExamine, Fault::kInterrupted, "IMG_0001_JPG.bak", 0, 1, {}},
       // Windows has no interrupted calls: its check fails like any other.
       !test::kOnWindows},
      // FAT and some shares make no unnamed files: the copy is written under a name instead.
      {"no unnamed files", {FaultPoint::kUnnamed, Fault::kIoError, {}, 0, -1, {}}, true},
      // Linux gives the copy a temporary name, then renames it over the earlier backup; Windows
      // writes it under the temporary name and only renames it.
      {"its temporary name cannot be given",
       {FaultPoint::kName, Fault::kIoError, {}, 0, -1, {}},
       false},
      {"its rename fails",
       {FaultPoint::kName, Fault::kIoError, {}, test::kOnWindows ? 0 : 1, -1, {}},
       false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempFolder temp;
    photo = temp.Write("IMG_0001.JPG", contents);
    ASSERT_TRUE(test::SetTimes(photo, kOldTimes));
    const std::string backup = temp.Write("IMG_0001_JPG.bak", earlier);
    const FileInstant earlierTime = At(2001, 1, 1, 0, 0, 0);
    ASSERT_TRUE(test::SetTimes(backup, {earlierTime, earlierTime}));
    {
      const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
      ASSERT_NE(file, nullptr);
      test::ScopedFaults faults({c.rule});
      EXPECT_EQ(static_cast<bool>(file->CopyTo(backup)), c.copied);
    }
    EXPECT_EQ(test::ReadAll(backup), c.copied ? contents : earlier);
    EXPECT_EQ(test::TimesOf(backup).write, c.copied ? kOldTimes.write : earlierTime);
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
  }
}

// A backup that the folder's listing did not hold is not looked for: the copy takes its name
// once whole (on Linux straight, without a temporary name). What appeared under that name while
// the copy was made is replaced as an earlier backup is, and a folder is kept, the copy failing;
// nothing is left beside the photo either way.
TEST(PhotoFile, ABackupNameTakenDuringTheCopyIsReplacedOrKept) {
  enum class Appears { kNothing, kFile, kFolder };
  struct Case {
    const char* why;
    Appears appears;
    bool copied;
  };
  const std::array<Case, 3> cases{{
      {"nothing appears", Appears::kNothing, true},
      {"a file appears", Appears::kFile, true},
      {"a folder appears", Appears::kFolder, false},
  }};
  const Bytes contents = Pattern(3'000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempFolder temp;
    const std::string photo = temp.Write("IMG_0001.JPG", contents);
    ASSERT_TRUE(test::SetTimes(photo, kOldTimes));
    const std::string backup = temp / "IMG_0001_JPG.bak";
    const auto appear = [&temp, &c] {
      if (c.appears == Appears::kFile) temp.Write("IMG_0001_JPG.bak", "appeared");
      if (c.appears == Appears::kFolder) temp.MakeFolder("IMG_0001_JPG.bak");
    };
    {
      const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
      ASSERT_NE(file, nullptr);
      test::ScopedFaults faults({{FaultPoint::kCopyStep, Fault::kNone, {}, 0, 1, appear}});
      const CopyResult copy = file->CopyTo(backup, Earlier::kNotListed);
      EXPECT_EQ(static_cast<bool>(copy), c.copied);
      if (c.copied) {
        EXPECT_EQ(copy.lastWrite, std::optional<FileInstant>(kOldTimes.write));
      }
    }
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
    if (c.copied) {
      EXPECT_EQ(test::ReadAll(backup), contents);
      EXPECT_EQ(test::TimesOf(backup).write, kOldTimes.write);
    } else {
      EXPECT_TRUE(fs::is_directory(test::U8Path(backup)));
    }
  }
}

}  // namespace
}  // namespace shotdater
