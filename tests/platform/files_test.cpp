// Files and folders as both systems tell them apart, and the identity of a folder.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/faults.h"
#include "platform/file_id.h"
#include "platform/path_kind.h"
#include "support/scoped_faults.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::kDelimiter;
using test::TempFolder;

TEST(FileTests, FoldersFilesAndWhatIsNeither) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  const std::string folder = temp.MakeFolder("folder.jpg");
  using enum PathKind;
  struct Case {
    std::string path;
    PathKind kind;
  };
  const std::array<Case, 9> cases{{
      {file, kFile},
      {folder, kFolder},
      {folder + kDelimiter, kFolder},
      {temp / "missing.jpg", kMissing},
      {temp / "missing/a.jpg", kMissing},
      {file + kDelimiter + "a.jpg", kMissing},
      {"", kMissing},
      {temp.Path() + kDelimiter + std::string(33'000, 'a'), kMissing},
      // A device is an entry that is no folder; opening it as a photo is refused.
      {test::kDevice, kFile},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 300));
    EXPECT_EQ(KindOfPath(c.path), c.kind);
  }
}

// A check that fails for another reason than absence (a failing card or share) is no proof that
// nothing is there; an interrupted one is tried again.
TEST(FileTests, ACheckThatFailsIsNoAbsence) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  const std::string folder = temp.MakeFolder("b");
  struct Case {
    const char* why;
    Fault fault;
    int times;
    std::string path;
    PathKind kind;
  };
  const std::array<Case, 4> cases{{
      {"an I/O error on a file", Fault::kIoError, -1, file, PathKind::kUnknown},
      {"an I/O error on a folder", Fault::kIoError, -1, folder, PathKind::kUnknown},
      {"interrupted once", Fault::kInterrupted, 1, folder,
       // Windows has no interrupted calls: its check fails like any other.
       test::kOnWindows ? PathKind::kUnknown : PathKind::kFolder},
      {"interrupted for ever", Fault::kInterrupted, -1, file, PathKind::kUnknown},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    test::ScopedFaults faults({{FaultPoint::kExamine, c.fault, {}, 0, c.times, {}}});
    EXPECT_EQ(KindOfPath(c.path), c.kind);
  }
}

TEST(GetFileId, SameForEverySpellingOfAFolder) {
  TempFolder temp;
  const std::string a = temp.MakeFolder("表");
  const std::string b = temp.MakeFolder("한국");
  FileId idA;
  ASSERT_TRUE(GetFileId(a, idA));
  for (const std::string& spelling :
       {a + kDelimiter, temp.Path() + "/表/", a + kDelimiter + "." + kDelimiter,
        temp.Path() + kDelimiter + "한국" + kDelimiter + ".." + kDelimiter + "表"}) {
    SCOPED_TRACE(spelling);
    FileId id;
    ASSERT_TRUE(GetFileId(spelling, id));
    EXPECT_EQ(id, idA);
  }
  FileId idB;
  FileId idTemp;
  ASSERT_TRUE(GetFileId(b, idB));
  ASSERT_TRUE(GetFileId(temp.Path(), idTemp));
  EXPECT_FALSE(idA == idB);
  EXPECT_FALSE(idA == idTemp);
  FileId missing;
  EXPECT_FALSE(GetFileId(temp / "missing", missing));
  EXPECT_FALSE(GetFileId(temp.Path() + kDelimiter + std::string(33'000, 'a'), missing));
}

// What decides how many photos a drop keeps in flight: the test's own folder is on a local disk
// (or a RAM disk), and a path that cannot be looked at is no share either; on Windows a UNC
// path is a share by its spelling alone.
TEST(FileTests, NetworkSharesToldFromLocalFolders) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  EXPECT_FALSE(OnNetworkShare(temp.Path()));
  EXPECT_FALSE(OnNetworkShare(file));
  EXPECT_FALSE(OnNetworkShare(temp / "missing/b.jpg"));
  if (test::kOnWindows) {
    EXPECT_TRUE(OnNetworkShare("\\\\nas\\photos\\IMG_0001.JPG"));
    EXPECT_TRUE(OnNetworkShare("\\\\?\\UNC\\nas\\photos"));
  }
}

}  // namespace
}  // namespace shotdater
