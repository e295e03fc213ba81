// The create and close handlers against the settings file, over a recording window.

#include "app/main_form.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/fake_main_form.h"
#include "app/settings_text.h"
#include "platform/exception.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::FakeMainForm;
using test::NewFileText;
using test::ReadText;
using test::TempFolder;

const std::string kCaption = std::string("caption ") + kMainCaption;

TEST(FormCreate, FirstStartWithoutSettingsFile) {
  TempFolder folder;
  FakeMainForm form;
  FormCreate(form, folder / "shotdater.ini");
  const std::vector<std::string> expected = {kCaption,    "clear",     "check 0 1",   "check 1 1",
                                             "check 2 1", "check 3 1", "accept drops"};
  EXPECT_EQ(form.calls, expected);
  EXPECT_TRUE(form.log.empty());
}

struct CreateCase {
  const char* name;
  const char* contents;
  std::vector<std::string> calls;  // between "clear" and "accept drops"
};

TEST(FormCreate, AppliesTheSettingsInOrder) {
  const std::vector<CreateCase> kCases = {
      {"only x",
       "[System]\nx=20\n",
       {"left 20", "check 0 1", "check 1 1", "check 2 1", "check 3 1"}},
      {"-1000 is not set",
       "[System]\nx=-1000\ny=5\n",
       {"top 5", "check 0 1", "check 1 1", "check 2 1", "check 3 1"}},
      {"everything",
       "[System]\nbkup=0\ncr2=1\njpg=0\nsub=0\ny=-3\nx=0\n",
       {"left 0", "top -3", "check 0 0", "check 1 0", "check 2 1", "check 3 0"}},
      {"other sections ignored",
       "[Other]\nsub=0\n[System]\njpg=0\n",
       {"check 0 1", "check 1 0", "check 2 1", "check 3 1"}},
  };
  for (const CreateCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    FakeMainForm form;
    FormCreate(form, folder.Write("shotdater.ini", std::string(c.contents)));
    std::vector<std::string> expected = {kCaption, "clear"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    expected.push_back("accept drops");
    EXPECT_EQ(form.calls, expected);
  }
}

TEST(FormCreate, OptionValueTexts) {
  struct Case {
    const char* value;
    bool checked;
  };
  constexpr std::array<Case, 7> kCases = {{
      {"2", true},
      {"-1", true},
      {"0x10", true},
      {"0", false},
      {"yes", true},
      {"1a", true},
      {"", true},
  }};
  TempFolder folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("sub=") + c.value);
    FakeMainForm form;
    FormCreate(form, folder.Write("s.ini", std::string("[System]\nsub=") + c.value + "\n"));
    EXPECT_EQ(form.checked[Option::kSubDir], c.checked);
    EXPECT_TRUE(form.checked[Option::kJpg]);
  }
}

TEST(FormClose, WritesANewFileInItsOrder) {
  TempFolder folder;
  FakeMainForm form;
  form.left = 100;
  form.top = 50;
  FormClose(form, folder / "shotdater.ini");
  EXPECT_EQ(ReadText(folder / "shotdater.ini"),
            NewFileText("[System]\nx=100\ny=50\nsub=0\ncr2=0\njpg=0\nbkup=0\n"));
}

TEST(FormClose, RewritesInPlaceAndReadsBack) {
  TempFolder folder;
  const std::string path =
      folder.Write("shotdater.ini", std::string("# kept\n[Other]\na=1\n\n[System]\nbkup=1\n"
                                                "jpg=1\nextra=yes\n\n[Last]\nb=2\n"));
  FakeMainForm form;
  form.left = -20;
  form.top = 7;
  form.checked[Option::kCr2] = true;
  FormClose(form, path);
  EXPECT_EQ(ReadText(path),
            "# kept\n[Other]\na=1\n\n[System]\nbkup=0\njpg=0\nextra=yes\nx=-20\ny=7\nsub=0\n"
            "cr2=1\n\n[Last]\nb=2\n");

  FakeMainForm again;
  FormCreate(again, path);
  EXPECT_EQ(again.left, -20);
  EXPECT_EQ(again.top, 7);
  EXPECT_EQ(again.checked, form.checked);
}

TEST(FormClose, RefusedWriteThrowsAndKeepsKeysWrittenBefore) {
  TempFolder folder;
  const std::string path = folder / "shotdater.ini";
  FakeMainForm form;
  form.left = 1;
  form.top = 2;
  form.checked[Option::kSubDir] = true;
  // The file turns read-only after "sub" is written, when the handler asks for the CR2 box.
  form.onAskChecked = [&](Option option) {
    if (option == Option::kCr2) {
      std::filesystem::permissions(test::U8Path(path), std::filesystem::perms::owner_read,
                                   std::filesystem::perm_options::replace);
    }
  };
  try {
    FormClose(form, path);
    ADD_FAILURE() << "no exception";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), path + " に書き込めません");
  }
  EXPECT_EQ(ReadText(path), NewFileText("[System]\nx=1\ny=2\nsub=1\n"));

  // A later close tries the whole write again.
  form.onAskChecked = nullptr;
  std::filesystem::permissions(test::U8Path(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  FormClose(form, path);
  EXPECT_EQ(ReadText(path), NewFileText("[System]\nx=1\ny=2\nsub=1\ncr2=0\njpg=0\nbkup=0\n"));
}

}  // namespace
}  // namespace shotdater
