// The CR3 fixtures are Canon's structure, not only what our reader expects: exiftool, which
// reads the camera's files, must find them to be CR3 files and read the same IFD0 date from
// them. Skipped where exiftool is not installed, and under Windows.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "reader_cases.h"
#include "support/cr3_fixtures.h"

namespace shotdater::test {
namespace {

#ifndef _WIN32
// What the command writes to standard output; empty when it cannot be run.
std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}
#endif

TEST(Cr3Fixtures, ExiftoolReadsTheSameDate) {
#ifdef _WIN32
  GTEST_SKIP() << "exiftool is checked on Linux";
#else
  if (Output("command -v exiftool").empty()) GTEST_SKIP() << "exiftool is not installed";
  TempFolder folder;
  const struct {
    const char* name;
    Cr3Layout layout;
  } kLayouts[] = {
      {"II", {}},
      {"MM", {.bigEndian = true}},
      {"64-bit sizes", {.sizes = SizeForm::k64}},
      {"thumbnail before CMT1", {.thumbnailBeforeCmt1 = 6000}},
  };
  for (const auto& c : kLayouts) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = MakeCr3(c.layout);
    const std::string path = folder.Write("IMG_0001.CR3", bytes);
    // -s -s -s: values alone, one a line, in the order asked.
    EXPECT_EQ(Output("exiftool -s -s -s -FileType -IFD0:ModifyDate '" + path + "' 2>&1"),
              "CR3\n2008:10:30 17:03:40\n");

    const Outcome ours = ReadFromPath(&ReadCr3Date, path);
    EXPECT_EQ(ours.result, 0);
    EXPECT_EQ(ours.text, "2008/10/30 17:03:40");
  }
#endif
}

}  // namespace
}  // namespace shotdater::test
