// The version block of each Windows program, read the way Explorer reads it: through the
// translation the block names, not a language picked by the test.

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/wide_string.h"
#include "shotdater_version.h"

namespace shotdater {
namespace {

// Loads the version resource of both built programs and compares its numeric and text fields with
// the build's constants. The test loops over the table, copies each file's block into a buffer,
// then passes that buffer to the two readers. These return "(none)" for a missing entry, so a gap
// shows up as a failed comparison.
struct Program {
  const char* path;
  const char* description;
  const char* fileName;
};

constexpr std::array kPrograms = {
    Program{SHOTDATER_GUI_EXE, "Shotdater", "Shotdater.exe"},
    Program{SHOTDATER_CLI_EXE, "Shotdater command line", "shotdater-cli.exe"},
};

// Empty on any failure: a path that does not convert, a file without version data, or a failed
// read.
std::vector<char> VersionBlock(const std::string& path) {
  std::wstring widePath;
  if (!win32::ToWide(path, widePath)) return {};
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(widePath.c_str(), &ignored);
  std::vector<char> block(size);
  if (size == 0 || !GetFileVersionInfoW(widePath.c_str(), 0, size, block.data())) return {};
  return block;
}

// The string's value in the block's first translation; "(none)" when it is missing.
std::string StringValue(std::vector<char>& block, const char* name) {
  struct Translation {
    WORD language;
    WORD codePage;
  };
  // The query calls return pointers into the block, so nothing here is freed and the block must
  // outlive them.
  Translation* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof(Translation)) {
    return "(none)";
  }
  wchar_t language[16];
  // String tables are keyed by eight hex digits, so both numbers are zero-padded: 0x0409 and
  // 0x04b0 give "040904b0".
  std::swprintf(language, 16, L"%04x%04x", translation->language, translation->codePage);
  std::wstring query;
  EXPECT_TRUE(win32::ToWide(name, query));
  query = L"\\StringFileInfo\\" + std::wstring(language) + L"\\" + query;
  wchar_t* value = nullptr;
  if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
      length == 0) {
    return "(none)";
  }
  return win32::ToUtf8(value);
}

std::string FixedFileVersion(std::vector<char>& block) {
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != VS_FFI_SIGNATURE) {
    return "(none)";
  }
  const std::array<unsigned, 4> parts = {
      HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
      HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
  std::string text;
  for (const unsigned part : parts) text += (text.empty() ? "" : ".") + std::to_string(part);
  return text;
}

TEST(VersionInfoTest, EachProgramCarriesTheVersionItsNameAndTheCopyright) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.path);
    std::vector<char> block = VersionBlock(program.path);
    // Must come before the queries, which need a filled buffer. A failure ends the whole test,
    // leaving later programs unchecked, while the EXPECT lines below carry on.
    ASSERT_FALSE(block.empty()) << "no version block";
    EXPECT_EQ(FixedFileVersion(block), SHOTDATER_VERSION_QUAD);
    EXPECT_EQ(StringValue(block, "FileVersion"), SHOTDATER_VERSION_QUAD);
    EXPECT_EQ(StringValue(block, "ProductVersion"), kVersion);
    EXPECT_EQ(StringValue(block, "ProductName"), "Shotdater");
    EXPECT_EQ(StringValue(block, "FileDescription"), program.description);
    EXPECT_EQ(StringValue(block, "OriginalFilename"), program.fileName);
    EXPECT_EQ(StringValue(block, "LegalCopyright"), SHOTDATER_COPYRIGHT);
  }
}

}  // namespace
}  // namespace shotdater
