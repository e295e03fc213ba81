// A photo opened once for its whole treatment, on both systems: read through the open, a refused
// write falls back to reading, the last-write time alone is set, and the backup copy replaces an
// earlier one whole or not at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/files.h"
#include "platform/stop.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Names;
using test::TempFolder;
using test::Times;

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

FileInstant At(int year, int month, int day, int hour, int minute, int second,
               std::uint32_t nanoseconds = 0) {
  return FileInstant{test::UtcSeconds(year, month, day, hour, minute, second), nanoseconds};
}

// Times that no step of the program would make up by itself; the file system keeps 100 ns.
const Times kOldTimes{At(2001, 9, 9, 1, 46, 40, 123'456'700), At(2005, 3, 18, 1, 58, 31, 700)};

std::string Show(const FileInstant& time) {
  return std::to_string(time.seconds) + "." + std::to_string(time.nanoseconds);
}

TEST(PhotoFile, ReadsThroughTheOpen) {
  TempFolder temp;
  const Bytes contents = Pattern(10'000);
  const std::string photo = temp.Write("IMG_0001.JPG", contents);
  {
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Writable());
    ReadStream& stream = file->Stream();
    std::array<std::uint8_t, 4> head{};
    ASSERT_TRUE(stream.ReadRecord(head.data(), head.size()));
    EXPECT_EQ(head,
              (std::array<std::uint8_t, 4>{contents[0], contents[1], contents[2], contents[3]}));
    // Past the first block that a read fetches, and back.
    ASSERT_TRUE(stream.Seek(9'999));
    EXPECT_EQ(stream.GetC(), contents[9'999]);
    EXPECT_EQ(stream.GetC(), -1);
    ASSERT_TRUE(stream.Seek(5'000));
    EXPECT_EQ(stream.GetC(), contents[5'000]);
  }
  EXPECT_EQ(test::ReadAll(photo), contents);
}

TEST(PhotoFile, OpensOnlyRegularFiles) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  struct Case {
    const char* why;
    std::string path;
  };
  const std::array<Case, 7> cases{{
      {"a folder", temp.MakeFolder("folder.jpg")},
      {"a missing file", temp / "missing.jpg"},
      {"in a missing folder", temp / "missing/a.jpg"},
      {"a file taken for a folder", file + test::kDelimiter + "a.jpg"},
      {"a device", test::kDevice},
      {"no name", ""},
      // Longer than any system takes a path: 32,767 UTF-16 units on Windows.
      {"beyond any limit", temp.Path() + test::kDelimiter + std::string(33'000, 'a') + ".jpg"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(PhotoFile::Open(c.path), nullptr);
  }
  EXPECT_NE(PhotoFile::Open(file), nullptr);
}

// A photo nobody may write (the read-only attribute, or no write bit), whoever runs the program:
// still read, so that its reader reports first, but neither its time nor its bytes change.
TEST(PhotoFile, ARefusedWriteStillReads) {
  TempFolder temp;
  const Bytes contents = test::MakeJpeg();
  const std::string photo = temp.Write("IMG_0001.JPG", contents);
  ASSERT_TRUE(test::SetTimes(photo, kOldTimes));
  ASSERT_TRUE(test::MakeReadOnly(photo));
  {
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->Writable());
    std::array<std::uint8_t, 2> head{};
    ASSERT_TRUE(file->Stream().ReadRecord(head.data(), head.size()));
    EXPECT_EQ(head, (std::array<std::uint8_t, 2>{0xFF, 0xD8}));
    FileInstant time;
    ASSERT_TRUE(file->LastWrite(time));
    EXPECT_EQ(time, kOldTimes.write) << Show(time);
    EXPECT_FALSE(file->SetLastWrite(At(2008, 10, 30, 16, 3, 40)));
  }
  EXPECT_EQ(test::TimesOf(photo).write, kOldTimes.write);
  EXPECT_EQ(test::ReadAll(photo), contents);
}

// The time set is read back through the same open; the access time and the bytes stay.
TEST(PhotoFile, SetsTheLastWriteTimeAlone) {
  const std::array<FileInstant, 6> times{{
      At(2008, 10, 30, 16, 3, 40),
      At(2008, 10, 30, 16, 3, 41, 999'999'900),
      At(1980, 1, 1, 0, 0, 0),
      At(2038, 1, 19, 3, 14, 8),  // past the 32-bit seconds of old file systems
      At(2040, 6, 1, 12, 0, 0),
      At(2107, 12, 31, 22, 59, 58),
  }};
  TempFolder temp;
  const Bytes contents = Pattern(5'000);
  const std::string photo = temp.Write("IMG_0001.JPG", contents);
  for (const FileInstant& time : times) {
    SCOPED_TRACE(Show(time));
    ASSERT_TRUE(test::SetTimes(photo, kOldTimes));
    {
      const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
      ASSERT_NE(file, nullptr);
      FileInstant read;
      ASSERT_TRUE(file->LastWrite(read));
      EXPECT_EQ(read, kOldTimes.write) << Show(read);
      ASSERT_TRUE(file->SetLastWrite(time));
      ASSERT_TRUE(file->LastWrite(read));
      EXPECT_EQ(read, time) << Show(read);
    }
    const Times after = test::TimesOf(photo);
    EXPECT_EQ(after.write, time) << Show(after.write);
    EXPECT_EQ(after.access, kOldTimes.access) << Show(after.access);
  }
  EXPECT_EQ(test::ReadAll(photo), contents);
}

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
    ASSERT_TRUE(file->CopyTo(backup));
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
  };
  const std::array<Case, 3> cases{{
      {"onto a folder", folder, false},
      {"into a missing folder", temp / "no/such/a_jpg.bak", false},
      // A signal or the end of the session: the copy stops and its temporary file goes.
      {"a stop requested", temp / "b_jpg.bak", true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    if (c.stop) RequestStop(0);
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
  const std::array<Case, 6> cases{{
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
      {"no unnamed files", {FaultPoint::kUnnamed, Fault::kUnsupported, {}, 0, -1, {}}, true},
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
      EXPECT_EQ(file->CopyTo(backup), c.copied);
    }
    EXPECT_EQ(test::ReadAll(backup), c.copied ? contents : earlier);
    EXPECT_EQ(test::TimesOf(backup).write, c.copied ? kOldTimes.write : earlierTime);
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
  }
}

// What stands under the photo's name when its time is set, after the backup copy, is not the
// file that was opened: a folder or another file put there meanwhile never gets the time. On
// POSIX the time goes to the file that was opened, through its descriptor; Windows closed its
// handle for the copy and refuses the file it finds there.
TEST(PhotoFile, WhatReplacesThePhotoGetsNoTime) {
  const bool openedFileStamped = !test::kOnWindows;
  const FileInstant stamp = At(2008, 10, 30, 16, 3, 40);
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "replaced by a folder" : "replaced by another file");
    TempFolder temp;
    const std::string photo = temp.Write("IMG_0001.JPG", Pattern(1'000));
    ASSERT_TRUE(test::SetTimes(photo, kOldTimes));
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->CopyTo(temp / "IMG_0001_JPG.bak"));

    const std::string aside = temp / "aside.jpg";
    fs::rename(test::U8Path(photo), test::U8Path(aside));
    if (folder) {
      temp.MakeFolder("IMG_0001.JPG");
    } else {
      temp.Write("IMG_0001.JPG", "another file");
    }
    ASSERT_TRUE(test::SetTimes(photo, kOldTimes));

    EXPECT_EQ(file->SetLastWrite(stamp), openedFileStamped);
    EXPECT_EQ(test::TimesOf(photo).write, kOldTimes.write);
    EXPECT_EQ(test::TimesOf(aside).write, openedFileStamped ? stamp : kOldTimes.write);
  }
}

// Deeper than the classic limit of 260 characters, as deep as the systems under test take
// (Wine goes through the Unix path, 4,096 bytes): every file function reaches the photo.
TEST(LongPaths, EveryFunctionReachesADeepPhoto) {
  TempFolder temp;
  std::string folder = temp.Path();
  for (int level = 0; folder.size() < 3'500; ++level) {
    folder += test::kDelimiter + std::string(60, static_cast<char>('a' + level % 26)) + "表";
  }
  ASSERT_TRUE(test::MakeDeepFolder(folder));
  const std::string photo = folder + test::kDelimiter + "IMG_0001.JPG";
  const Bytes contents = Pattern(5'000);
  ASSERT_TRUE(test::WriteDeepFile(photo, contents));
  ASSERT_TRUE(test::SetTimes(photo, kOldTimes));

  EXPECT_TRUE(DirectoryExists(folder));
  EXPECT_TRUE(FileExists(photo));
  FolderId id;
  EXPECT_TRUE(GetFolderId(folder, id));

  const std::string backup = folder + test::kDelimiter + "IMG_0001_JPG.bak";
  const FileInstant stamp = At(2008, 10, 30, 16, 3, 40);
  {
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Writable());
    std::array<std::uint8_t, 3> head{};
    ASSERT_TRUE(file->Stream().ReadRecord(head.data(), head.size()));
    EXPECT_EQ(head, (std::array<std::uint8_t, 3>{contents[0], contents[1], contents[2]}));
    EXPECT_TRUE(file->CopyTo(backup));
    EXPECT_TRUE(file->SetLastWrite(stamp));
  }
  EXPECT_EQ(test::TimesOf(photo).write, stamp);
  EXPECT_EQ(test::TimesOf(backup).write, kOldTimes.write);

  std::vector<std::string> names;
  FolderSearch search(folder + test::kDelimiter);
  for (FolderEntry entry; search.Next(entry);) {
    if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
}

}  // namespace
}  // namespace shotdater
