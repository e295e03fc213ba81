// The readers over real files, opened as the batch opens them: every table case from a file,
// paths that cannot be opened, and files that are left exactly as they were.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

#include "reader_cases.h"
#include "support/photo_fixtures.h"

namespace shotdater::test {
namespace {

namespace fs = std::filesystem;

class ReaderFiles : public testing::TestWithParam<Kind> {
 protected:
  Kind kind() const { return GetParam(); }
  std::string Name(const std::string& stem) const {
    return stem + (kind() == Kind::kJpeg ? ".JPG" : ".CR2");
  }
  void ExpectCannotOpen(const std::string& path) const {
    ExpectOutcome({"", {}, kCannotOpen, ""}, ReadFromPath(kind(), path));
  }
  TempFolder folder;
};

TEST_P(ReaderFiles, EveryCaseFromAFile) {
  const std::vector<ReaderCase> cases = AllCases(kind());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ReaderCase& c = cases[i];
    SCOPED_TRACE(std::string(KindName(kind())) + ": " + c.name);
    const std::string path = folder.Write(Name("case" + std::to_string(i)), c.bytes);
    ExpectOutcome(c, ReadFromPath(kind(), path));
    EXPECT_EQ(ReadAll(path), c.bytes);
  }
}

TEST_P(ReaderFiles, JapaneseFileName) {
  const Bytes bytes = kind() == Kind::kJpeg ? MakeJpeg() : MakeCr2();
  const std::string path = folder.Write(Name("写真 0001"), bytes);
  ExpectOutcome({"", {}, "", "2008/10/30 17:03:40"}, ReadFromPath(kind(), path));
}

// A file that may not be written is still read (the stamping step refuses it afterwards).
TEST_P(ReaderFiles, ReadOnlyFile) {
  const std::string path =
      folder.Write(Name("read-only"), kind() == Kind::kJpeg ? MakeJpeg() : MakeCr2());
  fs::permissions(U8Path(path), fs::perms::owner_read | fs::perms::group_read);
  ExpectOutcome({"", {}, "", "2008/10/30 17:03:40"}, ReadFromPath(kind(), path));
}

TEST_P(ReaderFiles, LinkToAPhoto) {
#ifdef _WIN32
  GTEST_SKIP() << "the C++ library makes no links on Windows";
#endif
  const std::string target =
      folder.Write(Name("target"), kind() == Kind::kJpeg ? MakeJpeg() : MakeCr2());
  const std::string link = folder / Name("link");
  fs::create_symlink(U8Path(target), U8Path(link));
  ExpectOutcome({"", {}, "", "2008/10/30 17:03:40"}, ReadFromPath(kind(), link));
}

TEST_P(ReaderFiles, PathsThatCannotBeOpened) {
  const std::string photoFolder = folder.MakeFolder(Name("folder"));
  const std::string inFile = folder.Write("file", Bytes{1}) + "/" + Name("photo");
  std::vector<std::string> paths{photoFolder, photoFolder + "/", folder / Name("missing"), inFile,
                                 std::string()};
#ifndef _WIN32  // the C++ library makes no links on Windows
  const std::string linkToFolder = folder / Name("link-to-folder");
  fs::create_directory_symlink(U8Path(photoFolder), U8Path(linkToFolder));
  const std::string danglingLink = folder / Name("dangling");
  fs::create_symlink(U8Path(folder / "nothing"), U8Path(danglingLink));
  paths.insert(paths.end(), {linkToFolder, danglingLink});
#endif

  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ExpectCannotOpen(path);
  }
}

// A FIFO (named pipe) without a writer must not hold the batch up.
TEST_P(ReaderFiles, FifoIsRefusedWithoutWaiting) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no FIFOs";
#else
  const std::string fifo = folder / Name("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto read = std::async(std::launch::async, [&] { return ReadFromPath(kind(), fifo); });
  if (read.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
    // Opening the writing end lets a blocked open go on, so that the test can end.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    ADD_FAILURE() << "the reader waits for a writer on the FIFO";
  }
  ExpectOutcome({"", {}, kCannotOpen, ""}, read.get());
#endif
}

INSTANTIATE_TEST_SUITE_P(, ReaderFiles, testing::Values(Kind::kJpeg, Kind::kCr2),
                         [](const testing::TestParamInfo<Kind>& info) {
                           return std::string(KindName(info.param));
                         });

}  // namespace
}  // namespace shotdater::test
