#include "platform/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

// The settings file is named after the program and kept beside it on Windows: the path must be
// the running file's own, whole.
TEST(ProgramPath, NamesTheRunningTestProgramWhole) {
  const std::string path = ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(test::U8Path(path))) << path;
  EXPECT_EQ(RemoveFileExt(ExtractFileName(path)), "platform_tests") << path;
#ifdef _WIN32
  EXPECT_EQ(path.substr(1, 2), R"(:\)") << path;
#else
  EXPECT_EQ(path.front(), '/') << path;
#endif
}

}  // namespace
}  // namespace shotdater
