// The file functions on Windows: names that code page 932 mangles or cannot hold, the
// read-only attribute, exclusive opens and paths beyond 260 characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "support/temp_folder.h"
#include "win32_test_support.h"

#undef DeleteFile

namespace shotdater {
namespace {

using test::Bytes;
using test::Names;
using test::TempFolder;

// The names FolderSearch lists, sorted, without "." and "..".
std::vector<std::string> Search(const std::string& folder) {
  std::vector<std::string> names;
  FolderSearch search(IncludeTrailingPathDelimiter(folder));
  for (FolderEntry entry; search.Next(entry);) {
    if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct NameCase {
  const char* why;
  const char* name;
};

// Each name passes through every file function, inside a folder whose name ends in the trail
// byte 0x5C, the byte of "\" in code page 932.
TEST(WideNames, EveryFileFunctionReachesTheFile) {
  const std::array<NameCase, 6> cases{{
      {"trail byte 0x5C in code page 932", "表.JPG"},
      {"trail byte 0x5C at the start", "ソフト.jpg"},
      {"a space and a long extension", "写真 2008.jpeg"},
      {"Korean, outside code page 932", "한국어.CR2"},
      {"beyond the 16-bit plane", "\xF0\x9F\x93\xB7.jpg"},       // U+1F4F7 camera
      {"best-fit to 'A' in code page 932", "\xC3\x84rger.jpg"},  // Ärger
  }};
  TempFolder temp;
  const std::string folder = temp.MakeFolder("表");
  const Bytes contents{0xFF, 0xD8, 0xFF, 0xE1, 0x12, 0x34};
  const FileDate date = DateTimeToFileDate({2008, 10, 30, 17, 3, 40});
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string path = temp.Write(std::string("表/") + c.name, contents);
    const std::string backup = RemoveFileExt(path) + "_bak.bak";

    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(DirectoryExists(path));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_EQ(Search(folder), Names(folder));
    EXPECT_EQ(ExtractFileName(path), c.name);

    {
      const auto stream = OpenReadStream(path);
      ASSERT_NE(stream, nullptr);
      std::array<std::uint8_t, 4> head{};
      EXPECT_TRUE(stream->ReadRecord(head.data(), head.size()));
      EXPECT_EQ(head, (std::array<std::uint8_t, 4>{0xFF, 0xD8, 0xFF, 0xE1}));
    }

    EXPECT_EQ(FileSetDate(path, date), 0);
    const FileHandle handle = FileOpenReadWrite(path);
    ASSERT_NE(handle, kInvalidHandle);
    EXPECT_EQ(FileGetDate(handle), date);
    FileClose(handle);

    ASSERT_TRUE(CopyFileReplacing(path, backup));
    EXPECT_EQ(test::ReadAll(backup), contents);
    EXPECT_EQ(test::TimesOf(backup).write, test::TimesOf(path).write);
    EXPECT_TRUE(DeleteFile(backup));
    EXPECT_FALSE(FileExists(backup));

    const std::string text = RemoveFileExt(path) + ".ini";
    std::string read;
    EXPECT_TRUE(WriteWholeFile(text, "[System]\r\nx=1\r\n"));
    EXPECT_TRUE(ReadWholeFile(text, read));
    EXPECT_EQ(read, "[System]\r\nx=1\r\n");
    EXPECT_TRUE(DeleteFile(text));
  }
  FolderId id;
  EXPECT_TRUE(GetFolderId(folder, id));
  EXPECT_EQ(test::ReadAll(folder + "\\" + cases[0].name), contents);
}

TEST(WideNames, TextsThatAreNoPathReachNothing) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  // A zero byte would cut the name short at a.jpg; bytes that are no UTF-8 name no file.
  for (const std::string& path : {file + std::string("\0.txt", 5), temp.Path() + "\\\xFF.jpg"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(FileOpenReadWrite(path), kInvalidHandle);
    EXPECT_EQ(OpenReadStream(path), nullptr);
    EXPECT_NE(FileSetDate(path, DateTimeToFileDate({2008, 1, 1, 0, 0, 0})), 0);
    EXPECT_FALSE(DeleteFile(path));
  }
  EXPECT_TRUE(FileExists(file));
}

TEST(ReadOnlyAttribute, RefusesEveryChange) {
  TempFolder temp;
  const std::string file = temp.Write("IMG_0001.JPG", "photo");
  const std::string source = temp.Write("IMG_0002.JPG", "other");
  const test::FileTimes times{test::TicksOfUnixSeconds(1'100'000'000),
                              test::TicksOfUnixSeconds(1'150'000'000),
                              test::TicksOfUnixSeconds(1'200'000'000)};
  ASSERT_TRUE(test::SetTimes(file, times));
  ASSERT_TRUE(test::AddAttributes(file, FILE_ATTRIBUTE_READONLY));
  const std::vector<std::string> before = Names(temp.Path());

  EXPECT_EQ(FileOpenReadWrite(file), kInvalidHandle);
  EXPECT_EQ(FileSetDate(file, DateTimeToFileDate({2008, 10, 30, 17, 3, 40})), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CopyFileReplacing(source, file));
  EXPECT_FALSE(DeleteFile(file));
  EXPECT_FALSE(WriteWholeFile(file, "new"));

  EXPECT_EQ(Names(temp.Path()), before);
  EXPECT_EQ(test::ReadAll(file), Bytes({'p', 'h', 'o', 't', 'o'}));
  EXPECT_EQ(test::TimesOf(file).write, times.write);
  // Reading stays possible.
  EXPECT_NE(OpenReadStream(file), nullptr);
}

TEST(ExclusiveOpen, AFileHeldElsewhereKeepsItsTime) {
  TempFolder temp;
  const std::string file = temp.Write("IMG_0001.JPG", "photo");
  const std::int64_t before = test::TimesOf(file).write;
  {
    // Another program reads the file and lets others read and write it too.
    const HANDLE other =
        CreateFileW(test::U8Path(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileOpenReadWrite(file), kInvalidHandle);
    EXPECT_EQ(FileSetDate(file, DateTimeToFileDate({2008, 10, 30, 17, 3, 40})),
              ERROR_SHARING_VIOLATION);
    CloseHandle(other);
  }
  EXPECT_EQ(test::TimesOf(file).write, before);

  // While the program holds the file, nobody else opens it, not even to read.
  const FileHandle handle = FileOpenReadWrite(file);
  ASSERT_NE(handle, kInvalidHandle);
  EXPECT_EQ(CreateFileW(test::U8Path(file).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
            INVALID_HANDLE_VALUE);
  FileClose(handle);
}

TEST(CopyFileReplacing, CopiesOverAnOlderBackup) {
  TempFolder temp;
  Bytes contents(300'001);
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<std::uint8_t>(i * 7);
  const std::string source = temp.Write("IMG_0001.JPG", contents);
  ASSERT_TRUE(test::SetTimes(
      source, {test::TicksOfUnixSeconds(1'100'000'000), test::TicksOfUnixSeconds(1'150'000'000),
               test::TicksOfUnixSeconds(1'200'000'000) + 5'000'000}));
  const std::string target = temp.Write("IMG_0001_JPG.bak", "an older backup, longer or not");

  ASSERT_TRUE(CopyFileReplacing(source, target));
  EXPECT_EQ(test::ReadAll(target), contents);
  EXPECT_EQ(test::TimesOf(target).write, test::TimesOf(source).write);
  EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
}

TEST(CopyFileReplacing, FailsLeavingNothingBehind) {
  TempFolder temp;
  const std::string source = temp.Write("a.jpg", "photo");
  const std::string folder = temp.MakeFolder("a_jpg.bak");
  const std::vector<std::string> before = Names(temp.Path());
  struct Case {
    const char* name;
    std::string source;
    std::string target;
  };
  const std::array<Case, 4> cases{{
      {"onto a folder", source, folder},
      {"missing source", temp / "missing.jpg", temp / "missing_jpg.bak"},
      {"folder as source", folder, temp / "folder.bak"},
      {"into a missing folder", source, temp / "no/such/folder.bak"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(CopyFileReplacing(c.source, c.target));
    EXPECT_EQ(Names(temp.Path()), before);
  }
  EXPECT_TRUE(Names(folder).empty());
}

TEST(FileTests, FoldersDevicesAndMissingEntries) {
  TempFolder temp;
  const std::string folder = temp.MakeFolder("folder.jpg");
  const std::string hidden = temp.Write("hidden.jpg", "x");
  ASSERT_TRUE(test::AddAttributes(hidden, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  struct Case {
    std::string path;
    bool folder;
    bool file;
    bool opens;
  };
  const std::array<Case, 6> cases{{
      {folder, true, false, false},
      {folder + "\\", true, false, false},
      {hidden, false, true, true},
      {temp / "missing.jpg", false, false, false},
      {temp / "missing/a.jpg", false, false, false},
      {"NUL", false, false, false},  // a device, not a file on a disk
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryExists(c.path), c.folder);
    if (c.path != "NUL") {
      EXPECT_EQ(FileExists(c.path), c.file);
    }
    EXPECT_EQ(OpenReadStream(c.path) != nullptr, c.opens);
    const FileHandle handle = FileOpenReadWrite(c.path);
    EXPECT_EQ(handle != kInvalidHandle, c.opens);
    FileClose(handle);
  }
}

TEST(FolderSearch, ListsEveryEntryAndTellsFolders) {
  TempFolder temp;
  const std::string root = temp.MakeFolder("表");
  temp.Write("表/a.jpg", "x");
  temp.Write("表/no_dot", "x");
  const std::string sub = temp.MakeFolder("表/sub.jpg");
  const std::string hidden = temp.Write("表/hidden.CR2", "x");
  ASSERT_TRUE(test::AddAttributes(hidden, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

  std::vector<std::pair<std::string, bool>> entries;
  FolderSearch search(IncludeTrailingPathDelimiter(root));
  for (FolderEntry entry; search.Next(entry);) entries.emplace_back(entry.name, entry.isFolder);
  std::sort(entries.begin(), entries.end());
  const std::vector<std::pair<std::string, bool>> expected{{".", true},       {"..", true},
                                                           {"a.jpg", false},  {"hidden.CR2", false},
                                                           {"no_dot", false}, {"sub.jpg", true}};
  EXPECT_EQ(entries, expected);

  FolderEntry entry;
  EXPECT_FALSE(FolderSearch(IncludeTrailingPathDelimiter(temp / "missing")).Next(entry));
  EXPECT_FALSE(FolderSearch(IncludeTrailingPathDelimiter(temp / "表/a.jpg")).Next(entry));
  EXPECT_TRUE(Search(sub).empty());
}

TEST(GetFolderId, SameForEverySpellingOfAFolder) {
  TempFolder temp;
  const std::string a = temp.MakeFolder("表");
  const std::string b = temp.MakeFolder("한국");
  FolderId idA;
  FolderId idSpelled;
  FolderId idB;
  ASSERT_TRUE(GetFolderId(a, idA));
  ASSERT_TRUE(GetFolderId(temp.Path() + "/表/", idSpelled));
  ASSERT_TRUE(GetFolderId(b, idB));
  EXPECT_EQ(idA, idSpelled);
  EXPECT_FALSE(idA == idB);
  EXPECT_FALSE(GetFolderId(temp / "missing", idA));
}

// Past the classic limit of 260 characters every function still works.
TEST(LongPaths, EveryFileFunctionWorks) {
  TempFolder temp;
  std::string folder = temp.Path();
  for (int level = 0; level < 8; ++level) folder += "\\" + std::string(40, 'a' + level) + "表";
  ASSERT_GT(folder.size(), 300u);
  ASSERT_TRUE(ForceDirectories(folder));
  EXPECT_TRUE(DirectoryExists(folder));
  const std::string path = folder + "\\IMG_0001.JPG";
  ASSERT_TRUE(WriteWholeFile(path, "photo"));
  std::string read;
  EXPECT_TRUE(ReadWholeFile(path, read));
  EXPECT_EQ(read, "photo");

  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(Search(folder), std::vector<std::string>{"IMG_0001.JPG"});
  EXPECT_NE(OpenReadStream(path), nullptr);
  const FileDate date = DateTimeToFileDate({2008, 10, 30, 17, 3, 40});
  EXPECT_EQ(FileSetDate(path, date), 0);
  const FileHandle handle = FileOpenReadWrite(path);
  ASSERT_NE(handle, kInvalidHandle);
  EXPECT_EQ(FileGetDate(handle), date);
  FileClose(handle);
  const std::string backup = folder + "\\IMG_0001_JPG.bak";
  EXPECT_TRUE(CopyFileReplacing(path, backup));
  EXPECT_TRUE(FileExists(backup));
  FolderId id;
  EXPECT_TRUE(GetFolderId(folder, id));
  EXPECT_TRUE(DeleteFile(backup));
  EXPECT_TRUE(DeleteFile(path));
}

}  // namespace
}  // namespace shotdater
