#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/file_times.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TempFolder;

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

void SetTimes(const std::string& path, timespec access, timespec modification) {
  const timespec times[2] = {access, modification};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// The names in a folder, to see that nothing was left behind.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(test::U8Path(folder)))
    names.push_back(test::U8String(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileTests, FollowLinks) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  const std::string folder = temp.MakeFolder("sub");
  fs::create_symlink("sub", test::U8Path(temp / "to_sub"));
  fs::create_symlink("a.jpg", test::U8Path(temp / "to_file"));
  fs::create_symlink("missing", test::U8Path(temp / "dangling"));
  struct Case {
    std::string path;
    bool folder;
    bool file;
  };
  const std::array<Case, 6> cases{{
      {file, false, true},
      {folder, true, false},
      {temp / "to_sub", true, false},
      {temp / "to_file", false, true},
      {temp / "dangling", false, false},
      {temp / "missing", false, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryExists(c.path), c.folder);
    EXPECT_EQ(FileExists(c.path), c.file);
  }
}

TEST(FileOpenReadWrite, OpensOnlyWritableRegularFiles) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  const FileHandle handle = FileOpenReadWrite(file);
  EXPECT_NE(handle, kInvalidHandle);
  FileClose(handle);

  const std::string readOnly = temp.Write("read_only.jpg", "x");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  const std::string fifo = temp / "fifo.jpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // Root may write any file; the test still holds, since nobody is meant to write this one.
  for (const std::string& path :
       {temp.MakeFolder("folder.jpg"), temp / "missing.jpg", readOnly, fifo}) {
    SCOPED_TRACE(path);
    const FileHandle failed = FileOpenReadWrite(path);
    EXPECT_EQ(failed, kInvalidHandle);
    FileClose(failed);
  }
}

struct ZoneCase {
  const char* name;
  TDateTime local;
  int utcOffsetSeconds;
};

TEST(FileDate, SetAndGetUseTheOffsetOfThatMoment) {
  test::ScopedTimeZone zone("Europe/Berlin");
  const std::array<ZoneCase, 4> cases{{
      {"summer", {2008, 7, 15, 12, 34, 56}, 2 * 3600},
      {"winter", {2008, 1, 15, 12, 34, 56}, 3600},
      {"last summer day", {2008, 10, 26, 1, 59, 58}, 2 * 3600},
      {"first winter day", {2008, 10, 27, 0, 0, 0}, 3600},
  }};
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "contents");
  const timespec access{1'000'000'000, 123'000'000};
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetTimes(file, access, {0, 0});
    ASSERT_EQ(FileSetDate(file, DateTimeToFileDate(c.local)), 0);

    const struct stat st = StatOf(file);
    const time_t expected = test::UtcSeconds(c.local.year, c.local.month, c.local.day, c.local.hour,
                                             c.local.minute, c.local.second) -
                            c.utcOffsetSeconds;
    EXPECT_EQ(st.st_mtim.tv_sec, expected);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(st.st_atim.tv_sec, access.tv_sec);
    EXPECT_EQ(st.st_atim.tv_nsec, access.tv_nsec);

    const FileHandle handle = FileOpenReadWrite(file);
    ASSERT_NE(handle, kInvalidHandle);
    EXPECT_EQ(FileGetDate(handle), DateTimeToFileDate(c.local));
    FileClose(handle);
  }
  EXPECT_EQ(test::ReadAll(file), Bytes({'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
}

TEST(FileDate, GetCutsToEvenSecondsAndFailsOutsideItsYears) {
  test::ScopedTimeZone zone("Europe/Berlin");
  struct Case {
    const char* name;
    time_t utc;
    FileDate expected;
  };
  const std::array<Case, 5> cases{{
      {"odd second", test::UtcSeconds(2008, 10, 30, 16, 3, 41),
       DateTimeToFileDate({2008, 10, 30, 17, 3, 40})},
      // Still 1979 in UTC, already 1980 in Berlin.
      {"1980 locally", test::UtcSeconds(1979, 12, 31, 23, 30, 0),
       DateTimeToFileDate({1980, 1, 1, 0, 30, 0})},
      {"1979 locally", test::UtcSeconds(1979, 12, 31, 22, 59, 59), kFileDateReadFailed},
      {"1975", test::UtcSeconds(1975, 6, 1, 12, 0, 0), kFileDateReadFailed},
      {"2108 locally", test::UtcSeconds(2107, 12, 31, 23, 0, 0), kFileDateReadFailed},
  }};
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTimes(file, {0, UTIME_OMIT}, {c.utc, 999'999'999});
    const FileHandle handle = FileOpenReadWrite(file);
    ASSERT_NE(handle, kInvalidHandle);
    EXPECT_EQ(FileGetDate(handle), c.expected);
    FileClose(handle);
  }
}

TEST(FileDate, SetFailsForNoDateAndForMissingFiles) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  SetTimes(file, {0, UTIME_OMIT}, {1'234'567'890, 0});
  // 2008-02-30 and 2008-01-01 24:00 have the DOS layout but are no date-times.
  for (const FileDate bad :
       {kNoFileDate, kFileDateReadFailed, FileDate{0x385E0000}, FileDate{0x3821C000}}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(FileSetDate(file, bad), 0);
  }
  EXPECT_EQ(StatOf(file).st_mtim.tv_sec, 1'234'567'890);
  EXPECT_EQ(FileSetDate(temp / "missing.jpg", DateTimeToFileDate({2008, 1, 1, 0, 0, 0})), ENOENT);
}

TEST(CopyFileReplacing, CopiesBytesModeAndTimesOverAnExistingTarget) {
  TempFolder temp;
  const Bytes contents = Pattern(300'001);
  const std::string source = temp.Write("IMG_0001.JPG", contents);
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  SetTimes(source, {1'100'000'000, 5}, {1'200'000'000, 500'000'000});
  const std::string target = temp.Write("IMG_0001_JPG.bak", "an older backup, longer or not");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);

  ASSERT_TRUE(CopyFileReplacing(source, target));
  const struct stat st = StatOf(target);  // before reading it moves the access time
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1'200'000'000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 500'000'000);
  EXPECT_EQ(st.st_atim.tv_sec, 1'100'000'000);
  EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
  EXPECT_EQ(test::ReadAll(target), contents);
  EXPECT_EQ(test::ReadAll(source), contents);

  const std::string empty = temp.Write("empty.jpg", Bytes{});
  ASSERT_TRUE(CopyFileReplacing(empty, target));
  EXPECT_TRUE(test::ReadAll(target).empty());
}

TEST(CopyFileReplacing, FailsLeavingNothingBehind) {
  TempFolder temp;
  const std::string source = temp.Write("a.jpg", "photo");
  const std::string folder = temp.MakeFolder("a_jpg.bak");
  const std::string fifo = temp / "fifo.jpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const std::vector<std::string> before = Names(temp.Path());
  struct Case {
    const char* name;
    std::string source;
    std::string target;
  };
  const std::array<Case, 5> cases{{
      {"onto a folder", source, folder},
      {"missing source", temp / "missing.jpg", temp / "missing_jpg.bak"},
      {"folder as source", folder, temp / "folder.bak"},
      {"FIFO as source", fifo, temp / "fifo_jpg.bak"},
      {"into a missing folder", source, temp / "no/such/folder.bak"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(CopyFileReplacing(c.source, c.target));
    EXPECT_EQ(Names(temp.Path()), before);
  }
  EXPECT_TRUE(Names(folder).empty());
}

TEST(DeleteFile, RemovesOnce) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(DeleteFile(file));
}

TEST(GetFolderId, SameForAFolderAndLinksToIt) {
  TempFolder temp;
  const std::string a = temp.MakeFolder("a");
  const std::string b = temp.MakeFolder("b");
  fs::create_symlink("a", test::U8Path(temp / "to_a"));
  FolderId idA;
  FolderId idB;
  FolderId idLink;
  ASSERT_TRUE(GetFolderId(a + "/", idA));
  ASSERT_TRUE(GetFolderId(b, idB));
  ASSERT_TRUE(GetFolderId(temp / "to_a", idLink));
  EXPECT_EQ(idA, idLink);
  EXPECT_FALSE(idA == idB);
  EXPECT_FALSE(GetFolderId(temp / "missing", idA));
}

}  // namespace
}  // namespace shotdater
