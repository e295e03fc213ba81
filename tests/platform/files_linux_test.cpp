#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/faults.h"
#include "base/stop.h"
#include "photo_file_cases.h"
#include "platform/file_id.h"
#include "platform/file_instant.h"
#include "platform/folder_search.h"
#include "platform/linux/system_calls_linux.h"
#include "platform/path_kind.h"
#include "platform/photo_file.h"
#include "support/deep_tree_posix.h"
#include "support/file_times.h"
#include "support/scoped_env.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Pattern;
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

// Links are followed; the rest of what both systems tell apart is in files_test.cpp.
TEST(FileTests, FollowLinks) {
  TempFolder temp;
  temp.Write("a.jpg", "x");
  temp.MakeFolder("sub");
  fs::create_symlink("sub", test::U8Path(temp / "to_sub"));
  fs::create_symlink("a.jpg", test::U8Path(temp / "to_file"));
  fs::create_symlink("missing", test::U8Path(temp / "dangling"));
  struct Case {
    std::string path;
    PathKind kind;
  };
  const std::array<Case, 3> cases{{
      {temp / "to_sub", PathKind::kFolder},
      {temp / "to_file", PathKind::kFile},
      {temp / "dangling", PathKind::kMissing},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(KindOfPath(c.path), c.kind);
  }
}

// Which entries open as photo files, and which of them may be written: a file without any
// write bit counts as read-only also for root, and nothing but a regular file is opened.
TEST(PhotoFileOpen, OpensRegularFilesAndTellsWhichMayBeWritten) {
  TempFolder temp;
  const bool root = ::geteuid() == 0;
  const auto file = [&temp](const char* name, mode_t mode) {
    const std::string path = temp.Write(name, "x");
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << name;
    return path;
  };
  const std::string fifo = temp / "fifo.jpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  fs::create_symlink("rw.jpg", test::U8Path(temp / "link.jpg"));
  fs::create_symlink("/dev/null", test::U8Path(temp / "device.jpg"));
  fs::create_symlink("missing.jpg", test::U8Path(temp / "dangling.jpg"));
  enum Outcome { kNone, kReadOnly, kWritable };
  struct Case {
    std::string path;
    Outcome outcome;
  };
  const std::array<Case, 12> cases{{
      {file("rw.jpg", 0644), kWritable},
      {file("owner-only.jpg", 0600), kWritable},
      {file("group-write.jpg", 0464), root ? kWritable : kReadOnly},
      {file("no-write-bit.jpg", 0444), kReadOnly},
      {file("owner-read.jpg", 0400), kReadOnly},
      // Root reads it, and still may not write it; anyone else cannot even read it.
      {file("no-bits.jpg", 0000), root ? kReadOnly : kNone},
      {temp / "link.jpg", kWritable},
      {temp.MakeFolder("folder.jpg"), kNone},
      {fifo, kNone},
      {temp / "device.jpg", kNone},
      {temp / "dangling.jpg", kNone},
      {temp / std::string("rw.jpg\0.jpg", 11), kNone},  // a zero byte would cut the name short
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(c.path);
    EXPECT_EQ(photo == nullptr ? kNone : photo->Writable() ? kWritable : kReadOnly, c.outcome);
  }
}

TEST(PhotoFile, ReadsTakesAndSetsTheTimeThroughTheOpenFile) {
  test::ScopedTimeZone zone("Europe/Berlin");
  TempFolder temp;
  const Bytes contents = Pattern(5000);
  const std::string path = temp.Write("a.jpg", contents);
  const timespec access{1'000'000'000, 123'000'000};
  SetTimes(path, access, {1'200'000'000, 987'654'321});

  const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(path);
  ASSERT_NE(photo, nullptr);
  FileInstant time;
  ASSERT_TRUE(photo->LastWrite(time));
  EXPECT_EQ(time, (FileInstant{1'200'000'000, 987'654'321}));
  Bytes header(4100);
  ASSERT_TRUE(photo->Stream().ReadRecord(header.data(), header.size()));
  EXPECT_EQ(header, Bytes(contents.begin(), contents.begin() + 4100));

  // Reading may have moved the access time; the time-set leaves it wherever it is now.
  SetTimes(path, access, {0, UTIME_OMIT});
  ASSERT_TRUE(photo->SetLastWrite({1'234'567'890, 0}));
  ASSERT_TRUE(photo->LastWrite(time));
  EXPECT_EQ(time, (FileInstant{1'234'567'890, 0}));
  const struct stat st = StatOf(path);
  EXPECT_EQ(st.st_mtim.tv_sec, 1'234'567'890);
  EXPECT_EQ(st.st_mtim.tv_nsec, 0);
  EXPECT_EQ(st.st_atim.tv_sec, access.tv_sec);
  EXPECT_EQ(st.st_atim.tv_nsec, access.tv_nsec);
  EXPECT_EQ(test::ReadAll(path), contents);
}

// The time goes to the file that was opened, never to what has its name by then: a photo
// replaced by a folder between the open and the time-set leaves the folder alone, and a photo
// deleted meanwhile is reported.
TEST(PhotoFile, TheTimeGoesOnlyToTheFileThatWasOpened) {
  TempFolder temp;
  const std::string path = temp.Write("a.jpg", "photo");
  const std::string moved = temp / "moved.jpg";

  const std::unique_ptr<PhotoFile> renamed = PhotoFile::Open(path);
  ASSERT_NE(renamed, nullptr);
  ASSERT_EQ(::rename(path.c_str(), moved.c_str()), 0);
  temp.MakeFolder("a.jpg");
  SetTimes(path, {0, UTIME_OMIT}, {1'000'000'000, 0});
  EXPECT_TRUE(renamed->SetLastWrite({1'234'567'890, 0}));
  EXPECT_EQ(StatOf(moved).st_mtim.tv_sec, 1'234'567'890);
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, 1'000'000'000);

  ASSERT_EQ(::rmdir(path.c_str()), 0);
  ASSERT_EQ(::rename(moved.c_str(), path.c_str()), 0);
  const std::unique_ptr<PhotoFile> deleted = PhotoFile::Open(path);
  ASSERT_NE(deleted, nullptr);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  temp.MakeFolder("a.jpg");
  SetTimes(path, {0, UTIME_OMIT}, {1'000'000'000, 0});
  EXPECT_FALSE(deleted->SetLastWrite({1'234'567'890, 0}));
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, 1'000'000'000);
}

TEST(PhotoFile, AReadOnlyFileIsNeitherCopiedNorGivenATime) {
  TempFolder temp;
  const std::string path = temp.Write("a.jpg", "photo");
  SetTimes(path, {0, UTIME_OMIT}, {1'000'000'000, 0});
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(path);
  ASSERT_NE(photo, nullptr);
  ASSERT_FALSE(photo->Writable());
  EXPECT_FALSE(photo->SetLastWrite({1'234'567'890, 0}));
  EXPECT_FALSE(photo->CopyTo(temp / "a_jpg.bak"));
  EXPECT_EQ(StatOf(path).st_mtim.tv_sec, 1'000'000'000);
  EXPECT_EQ(test::Names(temp.Path()), std::vector<std::string>{"a.jpg"});
}

// Opened by its path or through its open folder, under a file mode mask that lets the copy be
// made with the photo's mode and one that does not.
TEST(PhotoFileCopyTo, CopiesBytesModeAndTimesOverAnExistingTarget) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    for (const bool throughFolder : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "umask " << std::oct << mask << (throughFolder ? " folder" : " path"));
      const mode_t before = ::umask(mask);
      TempFolder temp;
      // More than one step of the copy loop, and no whole number of them.
      const Bytes contents = Pattern(9 * 1024 * 1024 + 12345);
      const std::string source = temp.Write("IMG_0001.JPG", contents);
      ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
      SetTimes(source, {1'100'000'000, 5}, {1'200'000'000, 500'000'000});
      const std::string target = temp.Write("IMG_0001_JPG.bak", "an older backup, longer or not");
      ASSERT_EQ(::chmod(target.c_str(), 0600), 0);

      const std::unique_ptr<PhotoFile> photo =
          throughFolder ? PhotoFile::Open(std::make_shared<const PhotoFolder>(temp.Path() + "/"),
                                          "IMG_0001.JPG")
                        : PhotoFile::Open(source);
      ASSERT_NE(photo, nullptr);
      Bytes header(12);  // the reader has been through it before the copy
      ASSERT_TRUE(photo->Stream().ReadRecord(header.data(), header.size()));
      ASSERT_TRUE(photo->CopyTo(target));
      const struct stat st = StatOf(target);  // before reading it moves the access time
      EXPECT_EQ(st.st_mode & 07777, 0640u);
      EXPECT_EQ(st.st_mtim.tv_sec, 1'200'000'000);
      EXPECT_EQ(st.st_mtim.tv_nsec, 500'000'000);
      EXPECT_EQ(st.st_atim.tv_sec, 1'100'000'000);
      EXPECT_EQ(test::Names(temp.Path()),
                (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
      EXPECT_TRUE(test::ReadAll(target) == contents);
      EXPECT_TRUE(test::ReadAll(source) == contents);

      const std::string empty = temp.Write("empty.jpg", Bytes{});
      const std::unique_ptr<PhotoFile> emptyPhoto = PhotoFile::Open(empty);
      ASSERT_NE(emptyPhoto, nullptr);
      ASSERT_TRUE(emptyPhoto->CopyTo(target));
      EXPECT_TRUE(test::ReadAll(target).empty());
      ::umask(before);
    }
  }
}

// A copy that cannot be made, or is stopped, leaves every name as it was and an earlier target
// with its bytes: a folder in the way, a missing folder, an earlier target that nobody may
// write (root included), a stop requested.
TEST(PhotoFileCopyTo, FailsLeavingNothingBehind) {
  TempFolder temp;
  const std::string source = temp.Write("a.jpg", "photo");
  const std::string folder = temp.MakeFolder("a_jpg.bak");
  const std::string readOnly = temp.Write("ro.bak", "earlier");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  const std::string ownerRead = temp.Write("or.bak", "earlier");
  ASSERT_EQ(::chmod(ownerRead.c_str(), 0400), 0);
  const std::string writable = temp.Write("rw.bak", "earlier");
  const std::vector<std::string> before = test::Names(temp.Path());
  struct Case {
    const char* name;
    std::string target;
    bool stop;
  };
  const std::array<Case, 5> cases{{
      {"onto a folder", folder, false},
      {"into a missing folder", temp / "no/such/folder.bak", false},
      {"onto a file without write bits", readOnly, false},
      {"onto a file only its owner may read", ownerRead, false},
      {"stopped", writable, true},
  }};
  const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(source);
  ASSERT_NE(photo, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stop) RequestStop(15);
    EXPECT_FALSE(photo->CopyTo(c.target));
    ClearStopRequest();
    EXPECT_EQ(test::Names(temp.Path()), before);
  }
  EXPECT_TRUE(test::Names(folder).empty());
  for (const std::string& earlier : {readOnly, ownerRead, writable}) {
    EXPECT_EQ(test::ReadAll(earlier), Bytes({'e', 'a', 'r', 'l', 'i', 'e', 'r'})) << earlier;
  }
  EXPECT_EQ(StatOf(readOnly).st_mode & 07777, 0444u);
}

// A copy has no name until it is whole, so that a process killed meanwhile (SIGKILL, a crash, a
// power cut) leaves nothing beside the photo; where the file system makes no unnamed files it is
// written under a temporary name, as the second row shows the test would see. Also an earlier
// backup that is a link in a loop cannot be examined, and is kept.
TEST(PhotoFileCopyTo, NoNamedFileWhileTheCopyIsMade) {
  struct Case {
    const char* why;
    Fault unnamed;
    bool namedWhileCopying;
  };
  const std::array<Case, 2> cases{{
      {"unnamed until whole", Fault::kNone, false},
      {"no unnamed files", Fault::kIoError, true},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempFolder temp;
    const Bytes contents = Pattern(100'000);
    const std::string source = temp.Write("IMG_0001.JPG", contents);
    const std::string target = temp.Write("IMG_0001_JPG.bak", "earlier");
    std::vector<std::string> whileCopying;
    std::string folder = temp.Path();
    test::ScopedFaults faults({
        {FaultPoint::kUnnamed, c.unnamed, {}, 0, -1, {}},
        {FaultPoint::kCopyStep,
         Fault::kNone,
         {},
         0,
         1,
         [&] { whileCopying = test::Names(folder); }},
    });
    const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(source);
    ASSERT_NE(photo, nullptr);
    ASSERT_TRUE(photo->CopyTo(target));
    EXPECT_EQ(whileCopying.size() > 2, c.namedWhileCopying);
    EXPECT_EQ(test::Names(temp.Path()),
              (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
    EXPECT_TRUE(test::ReadAll(target) == contents);
  }

  TempFolder temp;
  const std::string source = temp.Write("a.jpg", "photo");
  fs::create_symlink("a_jpg.bak", test::U8Path(temp / "a_jpg.bak"));
  const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(source);
  ASSERT_NE(photo, nullptr);
  EXPECT_FALSE(photo->CopyTo(temp / "a_jpg.bak"));
  EXPECT_TRUE(fs::is_symlink(test::U8Path(temp / "a_jpg.bak")));
  EXPECT_EQ(test::Names(temp.Path()), (std::vector<std::string>{"a.jpg", "a_jpg.bak"}));
}

// Where the kernel copies nothing itself (copy_file_range refused: an older kernel across file
// systems, some FUSE drivers), the copy reads and writes the bytes; a photo that ends early there
// makes no copy either.
TEST(PhotoFileCopyTo, CopiesByReadsWhereTheKernelCopiesNothing) {
  struct Case {
    const char* why;
    Fault step;
    bool whole;
  };
  const std::array<Case, 2> cases{{
      {"read and written", Fault::kNone, true},
      {"the photo ends early", Fault::kEndsEarly, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempFolder temp;
    // More than one read's worth, so that the loop goes round.
    const Bytes contents = Pattern(3'000'000);
    const std::string source = temp.Write("IMG_0001.JPG", contents);
    const std::string target = temp / "IMG_0001_JPG.bak";
    test::ScopedFaults faults({{FaultPoint::kCopyStep, c.step, {}, 0, -1, {}}});
    posix::Calls().copyFileRange = [](int, off_t*, int, off_t*, std::size_t, unsigned) -> ssize_t {
      errno = EXDEV;
      return -1;
    };
    const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(source);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(static_cast<bool>(photo->CopyTo(target)), c.whole);
    if (c.whole) {
      EXPECT_TRUE(test::ReadAll(target) == contents);
      // The clone's refusal, then three reads of at most 1 MiB.
      EXPECT_EQ(faults.Calls(FaultPoint::kCopyStep), 4);
    } else {
      EXPECT_EQ(test::Names(temp.Path()), (std::vector<std::string>{"IMG_0001.JPG"}));
    }
  }
}

// Deeper than the system's path limit: every call that takes a path still reaches the file.
TEST(LongPaths, FilesFoldersAndCopiesBeyondThePathLimit) {
  TempFolder temp;
  const test::DeepTree tree(temp.Path(), 40, 120);
  const std::string deepest = tree.Deepest();
  ASSERT_GT(deepest.size(), static_cast<std::size_t>(PATH_MAX));
  const std::string path = tree.Write("IMG_0001.JPG", Pattern(100));

  EXPECT_EQ(KindOfPath(deepest), PathKind::kFolder);
  EXPECT_EQ(KindOfPath(deepest + "/"), PathKind::kFolder);
  EXPECT_EQ(KindOfPath(path), PathKind::kFile);
  EXPECT_EQ(KindOfPath(deepest + "/missing.jpg"), PathKind::kMissing);
  FileId id;
  EXPECT_TRUE(GetFileId(deepest + "/", id));
  FolderSearch search(deepest + "/");
  std::vector<std::string> listed;
  for (FolderEntry entry; search.Next(entry);) {
    if (entry.name != "." && entry.name != "..") listed.push_back(entry.name);
  }
  EXPECT_EQ(listed, std::vector<std::string>{"IMG_0001.JPG"});

  const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(path);
  ASSERT_NE(photo, nullptr);
  EXPECT_TRUE(photo->Writable());
  ASSERT_TRUE(photo->CopyTo(deepest + "/IMG_0001_JPG.bak"));
  ASSERT_TRUE(photo->SetLastWrite({1'234'567'890, 0}));
  EXPECT_EQ(tree.Read("IMG_0001_JPG.bak"), Pattern(100));
  EXPECT_EQ(tree.MtimeUtc("IMG_0001.JPG"), 1'234'567'890);

  // The same through the folder held open, its backup not looked for first.
  const std::unique_ptr<PhotoFile> inFolder =
      PhotoFile::Open(std::make_shared<const PhotoFolder>(deepest + "/"), "IMG_0001.JPG");
  ASSERT_NE(inFolder, nullptr);
  ASSERT_TRUE(inFolder->CopyTo(deepest + "/IMG_0001_JPG.bak", Earlier::kNotListed));
  ASSERT_TRUE(inFolder->SetLastWrite({1'300'000'000, 0}));
  EXPECT_EQ(tree.MtimeUtc("IMG_0001_JPG.bak"), 1'234'567'890);
  EXPECT_EQ(tree.MtimeUtc("IMG_0001.JPG"), 1'300'000'000);
}

TEST(GetFileId, SameForAFolderAndLinksToIt) {
  TempFolder temp;
  const std::string a = temp.MakeFolder("a");
  fs::create_symlink("a", test::U8Path(temp / "to_a"));
  FileId idA;
  FileId idLink;
  ASSERT_TRUE(GetFileId(a, idA));
  ASSERT_TRUE(GetFileId(temp / "to_a", idLink));
  EXPECT_EQ(idA, idLink);
}

}  // namespace
}  // namespace shotdater

namespace shotdater {
namespace {

// A sparse photo's backup keeps its holes: the bytes alike, and no more blocks allocated than
// the photo has (a clone shares them; a copy writes only the data).
TEST(PhotoFileCopyTo, ASparseFileStaysSparse) {
  TempFolder temp;
  const std::string photo = temp / "MVI_0001.MP4";
  constexpr off_t kSize = 64 << 20;
  const std::string head(4096, 'h');
  const std::string middle(4096, 'm');
  {
    const int fd = ::open(photo.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), kSize / 2),
              static_cast<ssize_t>(middle.size()));
    ASSERT_EQ(::ftruncate(fd, kSize), 0);  // a hole at the end as well
    ::close(fd);
  }
  struct stat source {};
  ASSERT_EQ(::stat(photo.c_str(), &source), 0);
  if (source.st_blocks * 512 >= kSize) GTEST_SKIP() << "this file system keeps no holes";

  const std::string backup = temp / "MVI_0001_MP4.bak";
  {
    const auto file = PhotoFile::Open(photo);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->CopyTo(backup, Earlier::kNotListed));
  }
  struct stat copied {};
  ASSERT_EQ(::stat(backup.c_str(), &copied), 0);
  EXPECT_EQ(copied.st_size, kSize);
  EXPECT_LE(copied.st_blocks, source.st_blocks);
  const Bytes bytes = test::ReadAll(backup);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kSize));
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  EXPECT_TRUE(std::equal(middle.begin(), middle.end(), bytes.begin() + kSize / 2));
  const auto zero = [](unsigned char b) { return b == 0; };
  EXPECT_TRUE(std::all_of(bytes.begin() + 4096, bytes.begin() + kSize / 2, zero));
  EXPECT_TRUE(std::all_of(bytes.begin() + kSize / 2 + 4096, bytes.end(), zero));
}

// A photo in a held folder is opened only when its name is no link; a dropped link is followed.
TEST(PhotoFileOpen, ALinkInAHeldFolderIsNotFollowed) {
  TempFolder temp;
  const std::string outside = temp.Write("outside/a.jpg", "x");
  temp.MakeFolder("in");
  std::filesystem::create_symlink(outside, test::U8Path(temp / "in/link.jpg"));
  const auto folder = std::make_shared<const PhotoFolder>(temp / "in/");
  EXPECT_EQ(PhotoFile::Open(folder, "link.jpg"), nullptr);
  EXPECT_NE(PhotoFile::Open(temp / "in/link.jpg"), nullptr);
  PhotoFolder::Sub outcome;
  std::filesystem::create_directory_symlink(test::U8Path(temp / "outside"),
                                            test::U8Path(temp / "in/sub"));
  FileId outsideId;
  ASSERT_TRUE(GetFileId(temp / "outside", outsideId));
  EXPECT_EQ(PhotoFolder::OpenSub(*folder, "sub", outsideId, outcome), nullptr);
  EXPECT_EQ(outcome, PhotoFolder::Sub::kReplaced);
  EXPECT_EQ(PhotoFolder::OpenSub(*folder, "missing", outsideId, outcome), nullptr);
  EXPECT_EQ(outcome, PhotoFolder::Sub::kFailed);
}

}  // namespace
}  // namespace shotdater
