// A photo opened once for its whole treatment, on both systems: read through the open, a refused
// write falls back to reading, the last-write time alone is set, and what replaces the photo
// meanwhile gets no time.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/read_stream.h"
#include "photo_file_cases.h"
#include "platform/file_id.h"
#include "platform/file_instant.h"
#include "platform/folder_search.h"
#include "platform/path_kind.h"
#include "platform/photo_file.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::At;
using test::Bytes;
using test::kOldTimes;
using test::Pattern;
using test::Show;
using test::TempFolder;
using test::Times;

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

  EXPECT_EQ(KindOfPath(folder), PathKind::kFolder);
  EXPECT_EQ(KindOfPath(photo), PathKind::kFile);
  FileId id;
  EXPECT_TRUE(GetFileId(folder, id));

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
