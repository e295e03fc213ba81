// The settings file against the system's own reader: what Windows reads from a file, the program
// reads too, and what the program writes, Windows reads back.

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/ini_file.h"
#include "platform/win32/wide_string.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::Wide;

std::string Utf16LeWithMark(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

int SystemReads(const std::string& path, const wchar_t* key) {
  return static_cast<int>(GetPrivateProfileIntW(L"System", key, 7, Wide(path).c_str()));
}

TEST(IniFileAgainstTheSystem, EncodingsAndLineEndsReadAlike) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::array<Case, 4> kCases = {{
      {"UTF-16LE with its mark", Utf16LeWithMark(u"[System]\r\nsub=3\r\n")},
      {"CR alone", "[System]\rsub=4\rx=5\r"},
      {"UTF-8 mark", "\xEF\xBB\xBF[System]\r\nsub=6\r\n"},
      {"CR LF", "; settings\r\n[System]\r\nsub=8\r\n"},
  }};
  test::TempFolder folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("a.ini", c.bytes);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("System", "sub", 7), SystemReads(path, L"sub"));
    EXPECT_NE(ini.ReadInteger("System", "sub", 7), 7);

    ini.WriteInteger("System", "x", 100);
    ini.WriteInteger("System", "y", 50);
    // Nothing cached between the writes and the reads: the system reads the file as it is now.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(path).c_str());
    EXPECT_EQ(SystemReads(path, L"x"), 100);
    EXPECT_EQ(SystemReads(path, L"y"), 50);
    EXPECT_EQ(SystemReads(path, L"sub"), ini.ReadInteger("System", "sub", 7));
  }
}

}  // namespace
}  // namespace shotdater
