// A Win32 call's error comes with its result, whatever the last error holds afterwards.

#include "platform/win32/system_error_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/wide_string.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

TEST(Win32Made, GivesTheErrorOfTheCallWithItsResult) {
  test::TempFolder temp;
  const std::wstring missing = win32::WidePath(temp / "missing.jpg");
  const std::wstring present = win32::WidePath(temp.Write("present.jpg", std::string("x")));
  const auto failed = [](DWORD attributes) { return attributes == INVALID_FILE_ATTRIBUTES; };

  const SystemResult<DWORD> none = win32::Made(
      "GetFileAttributesW", [&] { return GetFileAttributesW(missing.c_str()); }, failed);
  SetLastError(ERROR_ACCESS_DENIED);  // what a later call leaves
  EXPECT_TRUE(none.Failed());
  EXPECT_TRUE(none.error.Is(ERROR_FILE_NOT_FOUND));
  EXPECT_STREQ(none.error.what, "GetFileAttributesW");

  SetLastError(ERROR_IO_DEVICE);  // what an earlier call left
  const SystemResult<DWORD> found = win32::Made(
      "GetFileAttributesW", [&] { return GetFileAttributesW(present.c_str()); }, failed);
  EXPECT_FALSE(found.Failed());
  EXPECT_EQ(found.error.code, 0);
  EXPECT_EQ(found.value & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

}  // namespace
}  // namespace shotdater
