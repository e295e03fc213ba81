/*
 * Runs the POSIX file operations on real files in a TempFolder and checks the outcome against what
 * the system itself reports. Small helpers set times, make test bytes and read back stat data and
 * folder listings; links, modes and FIFOs are made with direct calls. Each test makes its own
 * TempFolder, so the tests share no files. Copies that are refused must also leave the folder's
 * names as they were.
 */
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
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TempFolder;

// Follows links, as stat does. The check is an EXPECT because an ASSERT cannot stand in a function
// that returns a value; after a failure the caller still goes on.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

void SetTimes(const std::string& path, timespec access, timespec modification) {
  // utimensat takes the access time first, then the modification time. A failed ASSERT leaves only
  // this helper, not the calling test.
  const timespec times[2] = {access, modification};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  // i * 7 alone repeats every 256 bytes; i / 251 shifts each stretch, so byte 0 is 0 but byte 256
  // is (1792 + 1) & 0xFF = 1. Blocks copied twice or out of order then show up.
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// The names in a folder, to see that nothing was left behind.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(test::U8Path(folder)))
    names.push_back(test::U8String(entry.path().filename()));
  // directory_iterator promises no order, and the callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Links are followed; the rest of what both systems tell apart is in files_test.cpp.
TEST(FileTests, FollowLinks) {
  TempFolder temp;
  temp.Write("a.jpg", "x");
  temp.MakeFolder("sub");
  // A relative link target is resolved from the folder that holds the link, not from the working
  // directory.
  fs::create_symlink("sub", test::U8Path(temp / "to_sub"));
  fs::create_symlink("a.jpg", test::U8Path(temp / "to_file"));
  fs::create_symlink("missing", test::U8Path(temp / "dangling"));
  struct Case {
    std::string path;
    bool folder;
    bool file;
  };
  const std::array<Case, 3> cases{{
      {temp / "to_sub", true, false},
      {temp / "to_file", false, true},
      {temp / "dangling", false, false},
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
    // The handle is kInvalidHandle here, so this also runs FileClose on that value.
    FileClose(failed);
  }
}

TEST(CopyFileReplacing, CopiesBytesModeAndTimesOverAnExistingTarget) {
  TempFolder temp;
  // An odd size is no multiple of any even block size, so a copy in such blocks ends with a
  // partial one.
  const Bytes contents = Pattern(300'001);
  const std::string source = temp.Write("IMG_0001.JPG", contents);
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  // Set last, since writing the contents would move the modification time again.
  SetTimes(source, {1'100'000'000, 5}, {1'200'000'000, 500'000'000});
  const std::string target = temp.Write("IMG_0001_JPG.bak", "an older backup, longer or not");
  // The target forbids writing and its mode differs from the source's 0640, so neither may survive
  // the copy.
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

  // The target still holds 300'001 bytes, so an empty source shows whether old contents are
  // dropped.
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
    // Compared after each case, so that a leftover is reported under the case that made it.
    EXPECT_EQ(Names(temp.Path()), before);
  }
  // Names does not look into subfolders, so a copy put inside the target folder would show only
  // here.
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
  fs::create_symlink("a", test::U8Path(temp / "to_a"));
  FolderId idA;
  FolderId idLink;
  ASSERT_TRUE(GetFolderId(a, idA));
  ASSERT_TRUE(GetFolderId(temp / "to_a", idLink));
  EXPECT_EQ(idA, idLink);
}

}  // namespace
}  // namespace shotdater
