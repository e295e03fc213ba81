// Where the Windows program keeps its settings.

#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace shotdater {
namespace {

TEST(SettingsPath, BesideTheExecutableWithIni) {
  const std::string path = SettingsPath();
  EXPECT_EQ(ExtractFileName(path), "app_tests.ini");
  EXPECT_EQ(path.substr(1, 2), R"(:\)");
  const std::string folder = path.substr(0, path.size() - ExtractFileName(path).size());
  EXPECT_TRUE(DirectoryExists(folder));
  EXPECT_TRUE(FileExists(RemoveFileExt(path) + ".exe"));
}

}  // namespace
}  // namespace shotdater
