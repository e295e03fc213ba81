// The real shotdater-cli.exe on Windows, started as a shell starts it: paths with Japanese
// names and names outside code page 932 reach it whole, and its log comes out in UTF-8.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/format.h"
#include "platform/format_settings.h"
#include "platform/win32/wide_string.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/summary_line.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::Wide;

// Runs the program with the arguments, each quoted, its standard output into a file; returns
// the exit status, or -1 when it could not be started or did not end.
int RunCliExe(const std::vector<std::string>& args, const std::string& outputFile) {
  std::wstring commandLine = L"\"" + Wide(SHOTDATER_CLI_EXE) + L"\"";
  for (const std::string& arg : args) commandLine += L" \"" + Wide(arg) + L"\"";
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE output = CreateFileW(Wide(outputFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return -1;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  CloseHandle(output);
  if (!started) return -1;
  DWORD status = DWORD(-1);
  if (WaitForSingleObject(process.hProcess, 60'000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &status);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

std::vector<std::string> Lines(const std::string& path) {
  const test::Bytes bytes = test::ReadAll(path);
  const std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

TEST(CliExecutable, TakesJapaneseAndEmojiPathsWhole) {
  test::ScopedTimeZone tz("Europe/Berlin");
  test::TempFolder folder;
  // 表 ends the folder's name with the byte of "\" in code page 932; the camera is outside it.
  const std::string inFolder =
      folder.Write("写真表/夏\xF0\x9F\x93\xB7.JPG", test::MakeJpeg("2009:07:01 12:00:00"));
  const std::string alone =
      folder.Write("表\xF0\x9F\x98\x80.jpeg", test::MakeJpeg("2008:10:30 17:03:40"));
  const std::string output = folder / "log.txt";

  ASSERT_EQ(RunCliExe({"--no-backup", folder / "写真表", alone}, output), 0);
  const std::vector<std::string> lines = test::WithoutSummary(Lines(output));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], folder / "写真表\\を検索");
  EXPECT_EQ(lines[1], "夏\xF0\x9F\x93\xB7.JPG");
  // Dates as the user's regional settings write them.
  const TFormatSettings settings = LoadFormatSettings();
  EXPECT_TRUE(lines[2].ends_with(" -> " + DateTimeToStr({2009, 7, 1, 12, 0, 0}, settings)))
      << lines[2];
  EXPECT_EQ(lines[3], "表\xF0\x9F\x98\x80.jpeg");
  EXPECT_TRUE(lines[4].ends_with(" -> " + DateTimeToStr({2008, 10, 30, 17, 3, 40}, settings)))
      << lines[4];
  EXPECT_EQ(test::MtimeUtc(inFolder), test::LocalToUtc(2009, 7, 1, 12, 0, 0));
  EXPECT_EQ(test::MtimeUtc(alone), test::LocalToUtc(2008, 10, 30, 17, 3, 40));
}

TEST(CliExecutable, UsageErrorsExitWithTwo) {
  test::TempFolder folder;
  // A log file each: Wine may hold the last one a moment after its program has ended.
  EXPECT_EQ(RunCliExe({"--no-such-option"}, folder / "1.txt"), 2);
  EXPECT_EQ(RunCliExe({}, folder / "2.txt"), 2);
  EXPECT_EQ(RunCliExe({"--no-jpeg", "--no-cr2", "--no-movie", folder.Path()}, folder / "3.txt"), 2);
}

}  // namespace
}  // namespace shotdater
