// The settings file reader and writer: value texts, sections, and writing in place.

#include "app/ini_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings_text.h"
#include "base/exception.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::NewFileText;
using test::ReadAll;
using test::ReadText;
using test::TempFolder;

// No text below stands for 7, so a result of 7 proves that the default was used.
struct ValueCase {
  const char* text;
  int expected;  // with the default 7
};

TEST(IniFileRead, ValueTexts) {
  // Decimal texts must fit a signed int: 2147483647 is read, 2147483648 gives 7. Hexadecimal may
  // fill 32 bits, so 0xFFFFFFFF wraps to -1, while 0x100000000 needs a 33rd and gives 7. Anything
  // left after the number rejects the whole text: "1a" is 7, not 1.
  constexpr std::array<ValueCase, 27> kCases = {{
      {"0", 0},
      {"2", 2},
      {"-1", -1},
      {"+5", 5},
      {"100", 100},
      {"-1000", -1000},
      {"0x10", 16},
      {"0X1f", 31},
      {"$10", 16},
      {"x10", 16},
      {"X10", 16},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"0xFFFFFFFF", -1},
      {" 12 ", 12},
      {"\"3\"", 3},
      {"2147483648", 7},
      {"0x100000000", 7},
      {"yes", 7},
      {"1a", 7},
      {"", 7},
      {"0x", 7},
      {"$", 7},
      {"-", 7},
      {"1 2", 7},
      {"12.0", 7},
  }};
  TempFolder folder;
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(std::string("value text \"") + c.text + "\"");
    const std::string path = folder.Write("a.ini", std::string("[System]\nsub=") + c.text + "\n");
    EXPECT_EQ(TIniFile(path).ReadInteger("System", "sub", 7), c.expected);
  }
}

struct LookupCase {
  const char* contents;
  int expected;  // for System/sub with the default 7
};

TEST(IniFileRead, SectionsAndKeys) {
  // Names match whatever their case and surrounding blanks, but only whole: "subdir" and ";sub"
  // are not "sub". A key before the first section belongs to none. Of two equal keys the first
  // wins, 5 and not 6.
  const std::array<LookupCase, 9> kCases = {{
      {"[system]\nSUB=1\n", 1},
      {"  [ SYSTEM ]  \r\n  sub  =  2  \r\n", 2},
      {"[Other]\nsub=3\n", 7},
      {"[Other]\nsub=3\n[System]\nsub=4\n[More]\nsub=5\n", 4},
      {"[System]\nx=1\n[Other]\nsub=3\n", 7},
      {"[System]\nsub=5\nsub=6\n", 5},
      {"[System]\n;sub=8\nsubdir=9\n", 7},
      {"\xEF\xBB\xBF[System]\nsub=6", 6},
      {"sub=3\n[System]\n", 7},
  }};
  TempFolder folder;
  for (const LookupCase& c : kCases) {
    SCOPED_TRACE(std::string("file:\n") + c.contents);
    const std::string path = folder.Write("a.ini", std::string(c.contents));
    EXPECT_EQ(TIniFile(path).ReadInteger("System", "sub", 7), c.expected);
  }
}

// Neither a missing file nor a folder under the file's name makes reading throw; both act like a
// file without the key.
TEST(IniFileRead, MissingFileOrFolderGivesDefaults) {
  TempFolder folder;
  EXPECT_EQ(TIniFile(folder / "none.ini").ReadInteger("System", "x", -1000), -1000);
  EXPECT_EQ(TIniFile(folder.MakeFolder("dir.ini")).ReadInteger("System", "x", 1), 1);
}

struct WriteCase {
  const char* name;
  // Null means that no file is there, "" that there is one without bytes.
  const char* before;
  const char* after;  // after writing System/x=100 and System/y=50
};

TEST(IniFileWrite, KeepsOtherLinesAndLineEnds) {
  // x is written before y, so missing keys are appended in that order. They go behind the
  // section's last line that is not blank, which keeps the empty line before [Other] as a
  // separator. A replaced line loses the blanks around its equals sign: "X = 1" becomes "X=100".
  const std::array<WriteCase, 9> kCases = {{
      {"new file", nullptr, "[System]\nx=100\ny=50\n"},
      {"empty file", "", "[System]\nx=100\ny=50\n"},
      {"replaced in place, others kept",
       "; my settings\n[System]\ny=1\nsub=0\nx=2\n\n[Other]\nx=5\n",
       "; my settings\n[System]\ny=50\nsub=0\nx=100\n\n[Other]\nx=5\n"},
      {"missing key appended at the end of its section", "[System]\nsub=1\n\n[Other]\nkey=value\n",
       "[System]\nsub=1\nx=100\ny=50\n\n[Other]\nkey=value\n"},
      {"section created at the end", "[Other]\nkey=value\n",
       "[Other]\nkey=value\n[System]\nx=100\ny=50\n"},
      {"CRLF kept", "[System]\r\nX = 1\r\nsub=0\r\n", "[System]\r\nX=100\r\nsub=0\r\ny=50\r\n"},
      {"last line without a line end", "[System]\r\nsub=0",
       "[System]\r\nsub=0\r\nx=100\r\ny=50\r\n"},
      {"indent and key spelling kept", "[SYSTEM]\n  Y=1\n", "[SYSTEM]\n  Y=50\nx=100\n"},
      {"first of two sections written", "[System]\nsub=1\n[System]\nx=3\n",
       "[System]\nsub=1\nx=100\ny=50\n[System]\nx=3\n"},
  }};
  for (const WriteCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A folder for each case: an a.ini left by another case would spoil the one that needs no
    // file.
    TempFolder folder;
    const std::string path = folder / "a.ini";
    if (c.before != nullptr) folder.Write("a.ini", std::string(c.before));
    TIniFile ini(path);
    ini.WriteInteger("System", "x", 100);
    ini.WriteInteger("System", "y", 50);
    // Without any line in the file there is no line end to follow, so the expected text takes the
    // form of a new file; the other cases are compared byte for byte.
    const bool newFile = c.before == nullptr || c.before[0] == '\0';
    // ini is still alive here, so WriteInteger itself must have brought the text to the disk, not
    // a destructor.
    EXPECT_EQ(ReadText(path), newFile ? NewFileText(c.after) : c.after);
    EXPECT_EQ(TIniFile(path).ReadInteger("System", "x", 0), 100);
  }
}

// A file saved as "Unicode" by an editor: UTF-16LE with its mark. It is read as such and
// written back as such, every line the program does not change kept unit for unit, also units
// that are no character (a lone surrogate) and a stray last byte.
TEST(IniFileEncodings, Utf16FileIsReadAndWrittenAsUtf16) {
  struct Case {
    const char* name;
    std::string before;  // bytes after the mark, as UTF-16LE
    std::string after;
  };
  // Splits each unit into low and high byte without checking it, so '[' gives 5B 00 and a lone
  // surrogate passes through, which a real text conversion might replace or refuse.
  const auto utf16 = [](std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  };
  const std::string mark = "\xFF\xFE";
#ifdef _WIN32
  constexpr bool kWindows = true;
#else
  constexpr bool kWindows = false;
#endif
  // The stray 0x41 makes the byte count odd. The added line must go before it: behind it, every
  // unit would be shifted by one byte.
  const std::array<Case, 3> kCases = {{
      {"keys replaced and appended",
       utf16(u"; 写真の設定 \U0001F4F7\r\n[System]\r\nsub=0\r\nx=5\r\n"),
       utf16(u"; 写真の設定 \U0001F4F7\r\n[System]\r\nsub=0\r\nx=100\r\ny=50\r\n")},
      {"a lone surrogate and a stray byte kept",
       utf16(u";\xD800!\r\n[System]\r\nsub=0\r\n") + "\x41",
       utf16(u";\xD800!\r\n[System]\r\nsub=0\r\nx=100\r\ny=50\r\n") + "\x41"},
      // Nothing to follow: the system's line ends, as in a new file.
      {"a mark alone", "",
       utf16(kWindows ? u"[System]\r\nx=100\r\ny=50\r\n" : u"[System]\nx=100\ny=50\n")},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.Write("a.ini", mark + c.before);
    TIniFile ini(path);
    // A mark alone holds no sub, hence the default; the other cases hold 0, which is found only if
    // the units were decoded.
    EXPECT_EQ(ini.ReadInteger("System", "sub", 7), c.before.empty() ? 7 : 0);
    ini.WriteInteger("System", "x", 100);
    ini.WriteInteger("System", "y", 50);
    EXPECT_EQ(ReadText(path), mark + c.after);
    EXPECT_EQ(TIniFile(path).ReadInteger("System", "y", 0), 50);
  }
}

// "\r" alone ends a line, as it does for the system's reader; each line keeps its own end.
TEST(IniFileEncodings, LineEndsOfEveryKindCount) {
  struct Case {
    const char* before;
    const char* after;  // after writing System/x=100 and System/y=50
  };
  // LF followed by CR is no pair: in the last case LF ends "sub=0" and CR ends an empty line, and
  // both must survive. A last line without an end gets the CR that the file uses elsewhere.
  const std::array<Case, 3> kCases = {{
      {"[System]\rsub=0\rx=5\r", "[System]\rsub=0\rx=100\ry=50\r"},
      {"[System]\rsub=0", "[System]\rsub=0\rx=100\ry=50\r"},
      {"\xEF\xBB\xBF[System]\r\nsub=0\n\rx=1\r\n",
       "\xEF\xBB\xBF[System]\r\nsub=0\n\rx=100\r\ny=50\r\n"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.before);
    TempFolder folder;
    const std::string path = folder.Write("a.ini", std::string(c.before));
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("System", "sub", 7), 0);
    ini.WriteInteger("System", "x", 100);
    ini.WriteInteger("System", "y", 50);
    EXPECT_EQ(ReadText(path), c.after);
  }
}

// The system's reader hands over the first 2,047 characters of a value.
TEST(IniFileRead, ValuesAreCutAt2047Characters) {
  struct Case {
    std::string value;
    int expected;  // with the default 7
  };
  // 2,046 zeros and a 1 just fit and read as 1. One more zero pushes the 1 past the cut, leaving
  // only zeros: 0, not the default, since a cut value is still a number. The quotes do not count
  // towards the limit, so the third value reads as 1 although it is 2,049 characters long.
  const std::array<Case, 3> kCases = {{
      {std::string(2046, '0') + "1", 1},
      {std::string(2047, '0') + "1", 0},
      {"\"" + std::string(2046, '0') + "1\"", 1},
  }};
  TempFolder folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value.size());
    const std::string path = folder.Write("a.ini", "[System]\nsub=" + c.value + "\n");
    EXPECT_EQ(TIniFile(path).ReadInteger("System", "sub", 7), c.expected);
  }
}

TEST(IniFileWrite, NegativeNumbersReadBack) {
  TempFolder folder;
  const std::string path = folder / "a.ini";
  // -1000 marks an axis of the saved window position as not set, so it must come back with its
  // sign.
  TIniFile(path).WriteInteger("System", "x", -1000);
  EXPECT_EQ(ReadText(path), NewFileText("[System]\nx=-1000\n"));
  EXPECT_EQ(TIniFile(path).ReadInteger("System", "x", 0), -1000);
}

// The refusals hold for root too: read-only means read-only, whoever runs the program.
TEST(IniFileWrite, RefusedWriteThrowsAndKeepsTheFile) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const std::string readOnlyFile = folder.Write("ro.ini", std::string("[System]\nx=1\n"));
  // Root may open a file for writing whatever its mode bits say, so for root the refusal cannot
  // come from the open alone.
  fs::permissions(test::U8Path(readOnlyFile),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Besides the read-only file: a path whose folder does not exist, which must not be created
  // silently, and a path that is itself a folder.
  std::vector<std::string> paths = {readOnlyFile, folder / "missing/a.ini",
                                    folder.MakeFolder("dir.ini")};
#ifndef _WIN32
  // A read-only folder refuses new files only on POSIX systems.
  paths.push_back(folder.MakeFolder("ro") + "/a.ini");
  // The execute bit stays so that the check at the end can still look inside the folder.
  fs::permissions(test::U8Path(folder / "ro"), fs::perms::owner_read | fs::perms::owner_exec,
                  fs::perm_options::replace);
#endif
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TIniFile ini(path);
    try {
      ini.WriteInteger("System", "x", 100);
      // Not fatal, so the remaining paths are still tried. An exception of another type is not
      // caught below and fails the test.
      ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.Message(), path + " に書き込めません");
    }
  }
  // A refused write must not have emptied or shortened the file before it gave up.
  EXPECT_EQ(ReadText(readOnlyFile), "[System]\nx=1\n");
  EXPECT_FALSE(fs::exists(test::U8Path(folder / "ro/a.ini")));
}

}  // namespace
}  // namespace shotdater
