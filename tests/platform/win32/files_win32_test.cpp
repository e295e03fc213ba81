// The file functions on Windows alone: names that code page 932 mangles or cannot hold, texts
// that are no path, the read-only attribute and the sharing of an open photo.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_id.h"
#include "platform/file_instant.h"
#include "platform/folder_search.h"
#include "platform/path_kind.h"
#include "platform/paths.h"
#include "platform/photo_file.h"
#include "platform/text_file.h"
#include "platform/win32/wide_string.h"
#include "support/system_files.h"
#include "support/temp_folder.h"
#include "win32_test_support.h"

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

constexpr FileInstant kStamp{1'225'382'620, 0};  // 2008-10-30 16:03:40 UTC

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
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string path = temp.Write(std::string("表/") + c.name, contents);
    const std::string backup = RemoveFileExt(path) + "_bak.bak";

    EXPECT_EQ(KindOfPath(path), PathKind::kFile);
    EXPECT_EQ(KindOfPath(folder), PathKind::kFolder);
    EXPECT_EQ(Search(folder), Names(folder));
    EXPECT_EQ(ExtractFileName(path), c.name);

    {
      const std::unique_ptr<PhotoFile> file = PhotoFile::Open(path);
      ASSERT_NE(file, nullptr);
      EXPECT_TRUE(file->Writable());
      std::array<std::uint8_t, 4> head{};
      EXPECT_TRUE(file->Stream().ReadRecord(head.data(), head.size()));
      EXPECT_EQ(head, (std::array<std::uint8_t, 4>{0xFF, 0xD8, 0xFF, 0xE1}));
      ASSERT_TRUE(file->CopyTo(backup));
      EXPECT_TRUE(file->SetLastWrite(kStamp));
    }
    EXPECT_EQ(test::TimesOf(path).write, kStamp);
    EXPECT_EQ(test::ReadAll(backup), contents);

    const std::string text = RemoveFileExt(path) + ".ini";
    std::string read;
    EXPECT_TRUE(WriteWholeFile(text, "[System]\r\nx=1\r\n"));
    EXPECT_TRUE(ReadWholeFile(text, read));
    EXPECT_EQ(read, "[System]\r\nx=1\r\n");
  }
  FileId id;
  EXPECT_TRUE(GetFileId(folder, id));
  EXPECT_EQ(test::ReadAll(folder + "\\" + cases[0].name), contents);
}

// A name that holds a UTF-16 unit pairing with nothing (which Windows allows and UTF-8 cannot
// spell) is listed as the program's UTF-8 keeps such a unit, and that text reaches the same file
// through every function.
TEST(WideNames, AnUnpairedSurrogateNamesTheSameFileAgain) {
  TempFolder temp;
  const std::wstring wideName = L"IMG_\xD800.JPG";
  const std::wstring widePath = test::SystemPath(temp.Path()) + L"\\" + wideName;
  const HANDLE made = CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made == INVALID_HANDLE_VALUE) GTEST_SKIP() << "the file system takes no such name";
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(made, "\xFF\xD8\xFF\xE1", 4, &written, nullptr));
  CloseHandle(made);

  const std::vector<std::string> listed = Search(temp.Path());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed.front(), "IMG_\xED\xA0\x80.JPG");
  const std::string path = temp.Path() + "\\" + listed.front();
  EXPECT_EQ(KindOfPath(path), PathKind::kFile);
  {
    const std::unique_ptr<PhotoFile> file = PhotoFile::Open(path);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->SetLastWrite(kStamp));
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(test::InstantOfFileTime(data.ftLastWriteTime), kStamp);
}

// The conversion under that test, which runs where the file system refuses such names (Wine):
// the UTF-8 kept for the unit turns back into the very units, as a path too.
TEST(WideNames, AnUnpairedSurrogateComesBackAsTheSameUnits) {
  for (const std::wstring& name : {std::wstring(L"IMG_\xD800.JPG"), std::wstring(L"\xDC00"),
                                   std::wstring(L"a\xDCF7\xD83D"), std::wstring(L"\xD83D\xDCF7")}) {
    const std::string utf8 = win32::ToUtf8(name);
    std::wstring back;
    EXPECT_TRUE(win32::ToWide(utf8, back));
    EXPECT_EQ(back, name);
    EXPECT_EQ(win32::WidePath(utf8), name);
  }
}

TEST(WideNames, TextsThatAreNoPathReachNothing) {
  TempFolder temp;
  const std::string file = temp.Write("a.jpg", "x");
  // A zero byte would cut the name short at a.jpg; bytes that are no UTF-8 name no file.
  for (const std::string& path : {file + std::string("\0.txt", 5), temp.Path() + "\\\xFF.jpg"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(KindOfPath(path), PathKind::kMissing);
    EXPECT_EQ(PhotoFile::Open(path), nullptr);
    EXPECT_FALSE(WriteWholeFile(path, "x"));
    FileId id;
    EXPECT_FALSE(GetFileId(path, id));
  }
  EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"a.jpg"});
}

// Windows refuses to change a read-only file, administrators included; the program keeps to
// that under Wine as root too.
TEST(ReadOnlyAttribute, RefusesEveryChange) {
  TempFolder temp;
  const std::string file = temp.Write("IMG_0001.JPG", "photo");
  const std::string other = temp.Write("IMG_0002.JPG", "other");
  const test::Times times{{1'100'000'000, 0}, {1'200'000'000, 0}};
  ASSERT_TRUE(test::SetTimes(file, times));
  ASSERT_TRUE(test::AddAttributes(file, FILE_ATTRIBUTE_READONLY));
  const std::vector<std::string> before = Names(temp.Path());

  {
    const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(file);
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->Writable());
    EXPECT_FALSE(photo->SetLastWrite(kStamp));
  }
  {
    const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(other);
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->CopyTo(file));
  }
  EXPECT_FALSE(WriteWholeFile(file, "new"));

  EXPECT_EQ(Names(temp.Path()), before);
  EXPECT_EQ(test::ReadAll(file), Bytes({'p', 'h', 'o', 't', 'o'}));
  EXPECT_EQ(test::TimesOf(file).write, times.write);
  EXPECT_NE(test::AttributesOf(file) & FILE_ATTRIBUTE_READONLY, 0u);
}

HANDLE OpenElsewhere(const std::string& path, DWORD access, DWORD sharing) {
  return CreateFileW(test::SystemPath(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(ExclusiveOpen, APhotoHeldElsewhereIsReadAndKeepsItsTime) {
  TempFolder temp;
  const std::string file = temp.Write("IMG_0001.JPG", "photo");
  const test::Times times{{1'100'000'000, 0}, {1'200'000'000, 0}};
  ASSERT_TRUE(test::SetTimes(file, times));
  struct Case {
    const char* why;
    DWORD sharing;
    bool opens;  // for reading, as the reader's stream does
  };
  const std::array<Case, 2> cases{{
      {"another program lets others read and write", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {"another program shares nothing", 0, false},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const HANDLE other = OpenElsewhere(file, GENERIC_READ, c.sharing);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    {
      const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(file);
      EXPECT_EQ(photo != nullptr, c.opens);
      if (photo) {
        EXPECT_FALSE(photo->Writable());
        EXPECT_FALSE(photo->SetLastWrite(kStamp));
      }
    }
    CloseHandle(other);
  }
  EXPECT_EQ(test::TimesOf(file).write, times.write);
}

// While the program holds a photo, nobody else opens it, renames it or deletes it, until the
// backup copy needs it.
TEST(ExclusiveOpen, NobodyElseReachesTheHeldPhoto) {
  TempFolder temp;
  const std::string file = temp.Write("IMG_0001.JPG", "photo");
  const std::wstring wide = test::SystemPath(file);
  const std::unique_ptr<PhotoFile> photo = PhotoFile::Open(file);
  ASSERT_NE(photo, nullptr);
  ASSERT_TRUE(photo->Writable());
  const DWORD everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  EXPECT_EQ(OpenElsewhere(file, GENERIC_READ, everything), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(MoveFileW(wide.c_str(), (wide + L".moved").c_str()));
  EXPECT_FALSE(DeleteFileW(wide.c_str()));
  EXPECT_EQ(KindOfPath(file), PathKind::kFile);

  // Open again after the copy, the photo is held as before.
  ASSERT_TRUE(photo->CopyTo(temp / "IMG_0001_JPG.bak"));
  ASSERT_TRUE(photo->SetLastWrite(kStamp));
  EXPECT_EQ(OpenElsewhere(file, GENERIC_READ, everything), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(MoveFileW(wide.c_str(), (wide + L".moved").c_str()));
  EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_JPG.bak"}));
}

}  // namespace
}  // namespace shotdater
