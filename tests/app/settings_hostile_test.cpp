// Settings files that no one wrote by hand: binary garbage and a huge file. Reading gives the
// defaults, and closing writes all six keys while keeping every other line.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/fake_main_form.h"
#include "app/ini_file.h"
#include "app/main_form.h"
#include "app/settings_text.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::FakeMainForm;
using test::ReadText;
using test::TempFolder;

TEST(SettingsFileHostile, GarbageAndHugeFilesGiveDefaultsAndTakeTheWrite) {
  std::mt19937 random(2008);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  std::string huge;
  while (huge.size() < 8 * 1024 * 1024) huge += "; a comment line that someone's tool left here\n";
  huge += "[Other]\nx=5\n";

  TempFolder folder;
  for (const std::string& contents : {garbage, huge}) {
    SCOPED_TRACE(contents.size());
    const std::string path = folder.Write("shotdater.ini", contents);
    FakeMainForm form(path);
    form.FormCreate();
    for (const auto& [box, checked] : form.checked) EXPECT_TRUE(checked) << test::ControlName(box);
    EXPECT_EQ(form.calls[2], "position - -");

    form.frame = {100, 50};
    form.checked[Control::kRaw] = false;
    EXPECT_TRUE(form.FormClose());
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("System", "x", -1000), 100);
    EXPECT_EQ(ini.ReadInteger("System", "y", -1000), 50);
    EXPECT_EQ(ini.ReadInteger("System", "cr2", 1), 0);
    EXPECT_EQ(ini.ReadInteger("System", "jpg", 0), 1);
    // What was there stays, byte for byte, before the new section.
    EXPECT_EQ(ReadText(path).substr(0, contents.size()), contents);
  }
}

}  // namespace
}  // namespace shotdater
