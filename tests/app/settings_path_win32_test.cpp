// Where the Windows program keeps its settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/settings.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

TEST(SettingsPath, BesideTheExecutableWithIni) {
  const std::string path = SettingsPath();
  EXPECT_EQ(ExtractFileName(path), "app_tests.ini");
  // A drive letter followed by `:\` means an absolute path, so the settings don't depend on the
  // current directory.
  EXPECT_EQ(path.substr(1, 2), R"(:\)");
  const std::string folder = path.substr(0, path.size() - ExtractFileName(path).size());
  EXPECT_TRUE(std::filesystem::is_directory(test::U8Path(folder)));
  // Swapping the extension turns app_tests.ini into app_tests.exe, which must exist in that same
  // folder.
  EXPECT_TRUE(std::filesystem::is_regular_file(test::U8Path(RemoveFileExt(path) + ".exe")));
}

}  // namespace
}  // namespace shotdater
