// The create and close handlers against the settings file, over a recording window.

#include "app/main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/fake_main_form.h"
#include "app/settings.h"
#include "app/settings_text.h"
#include "base/exception.h"
#include "base/faults.h"
#include "base/language.h"
#include "platform/system_language.h"
#include "support/scoped_faults.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::FakeMainForm;
using test::NewFileText;
using test::ReadText;
using test::TempFolder;

// Runs the window's create and close handlers on a fake window and compares the calls it recorded,
// its state and the text of the settings file with literal expectations. A form is built on a path
// in a temporary folder; FormCreate carries the file into the form, and FormClose carries the
// form's position and boxes back. Some tests take one direction alone, others go round: a second
// form reads what the first one wrote, or one form is created, changed and closed. The path is the
// only link between two forms, so the order of writing the file, creating and closing decides each
// result.
const std::string kCaption = std::string("caption ") + kMainCaption;

TEST(FormCreate, FirstStartWithoutSettingsFile) {
  TempFolder folder;
  FakeMainForm form(folder / "shotdater.ini");
  form.FormCreate();
  const std::vector<std::string> expected = {kCaption,       "clear",       "position - -",
                                             "check sub 1",  "check jpg 1", "check cr2 1",
                                             "check bkup 1", "check mov 1", "accept drops"};
  EXPECT_EQ(form.calls, expected);
  EXPECT_TRUE(form.logBox.text.empty());
}

// The caption, "clear" and "accept drops" are the same in each case, so only the calls between
// them are stored here.
struct CreateCase {
  const char* name;
  const char* contents;
  std::vector<std::string> calls;  // between "clear" and "accept drops"
};

TEST(FormCreate, AppliesTheSettingsInOrder) {
  const std::vector<CreateCase> kCases = {
      {"only x",
       "[System]\nx=20\n",
       {"position 20 -", "check sub 1", "check jpg 1", "check cr2 1", "check bkup 1",
        "check mov 1"}},
      {"-1000 is not set",
       "[System]\nx=-1000\ny=5\n",
       {"position - 5", "check sub 1", "check jpg 1", "check cr2 1", "check bkup 1",
        "check mov 1"}},
      {"everything",
       "[System]\nmov=0\nbkup=0\ncr2=1\njpg=0\nsub=0\ny=-3\nx=0\n",
       {"position 0 -3", "check sub 0", "check jpg 0", "check cr2 1", "check bkup 0",
        "check mov 0"}},
      {"-999 and -1001 are places",
       "[System]\nx=-999\ny=-1001\n",
       {"position -999 -1001", "check sub 1", "check jpg 1", "check cr2 1", "check bkup 1",
        "check mov 1"}},
      {"other sections ignored",
       "[Other]\nmov=0\n[System]\njpg=0\n",
       {"position - -", "check sub 1", "check jpg 0", "check cr2 1", "check bkup 1",
        "check mov 1"}},
  };
  for (const CreateCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    FakeMainForm form(folder.Write("shotdater.ini", std::string(c.contents)));
    form.FormCreate();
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
    FakeMainForm form(folder.Write("s.ini", std::string("[System]\nsub=") + c.value + "\n"));
    form.FormCreate();
    EXPECT_EQ(form.checked[Control::kSubDir], c.checked);
    EXPECT_TRUE(form.checked[Control::kJpg]);
  }
}

TEST(FormClose, WritesANewFileInItsOrder) {
  TempFolder folder;
  FakeMainForm form(folder / "shotdater.ini");
  form.frame = {100, 50};
  EXPECT_TRUE(form.FormClose());
  EXPECT_EQ(ReadText(folder / "shotdater.ini"),
            NewFileText("[System]\nx=100\ny=50\nsub=0\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"));
}

TEST(FormClose, RewritesInPlaceAndReadsBack) {
  TempFolder folder;
  const std::string path =
      folder.Write("shotdater.ini", std::string("# kept\n[Other]\na=1\n\n[System]\nbkup=1\n"
                                                "jpg=1\nextra=yes\n\n[Last]\nb=2\n"));
  FakeMainForm form(path);
  form.frame = {-20, 7};
  form.checked[Control::kRaw] = true;
  EXPECT_TRUE(form.FormClose());
  EXPECT_EQ(ReadText(path),
            "# kept\n[Other]\na=1\n\n[System]\nbkup=0\njpg=0\nextra=yes\nx=-20\ny=7\nsub=0\n"
            "cr2=1\nmov=0\nmovlocal=0\n\n[Last]\nb=2\n");

  FakeMainForm again(path);
  again.FormCreate();
  EXPECT_EQ(again.frame, (ScreenPoint{-20, 7}));
  EXPECT_EQ(again.checked, form.checked);
}

TEST(FormClose, RefusedWriteShowsTheErrorKeepsTheWindowAndTheFileAsItWas) {
  TempFolder folder;
  const std::string path = folder.Write("shotdater.ini", NewFileText("[System]\nx=9\n"));
  FakeMainForm form(path);
  form.frame = {1, 2};
  form.checked[Control::kSubDir] = true;
  // The file turns read-only while the writer asks for the boxes: the write is whole or none.
  form.onAskChecked = [&](Control box) {
    if (box == Control::kRaw) {
      std::filesystem::permissions(test::U8Path(path), std::filesystem::perms::owner_read,
                                   std::filesystem::perm_options::replace);
    }
  };
  EXPECT_FALSE(form.FormClose());
  EXPECT_EQ(form.calls, std::vector<std::string>{"error " + path + " に書き込めません"});
  EXPECT_EQ(ReadText(path), NewFileText("[System]\nx=9\n"));

  // A later close tries the whole write again.
  form.onAskChecked = nullptr;
  std::filesystem::permissions(test::U8Path(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_TRUE(form.FormClose());
  EXPECT_EQ(ReadText(path), NewFileText("[System]\nx=1\ny=2\nsub=1\ncr2=0\njpg=0\nbkup=0\nmov=0\n"
                                        "movlocal=0\n"));
}

// The movie header time has no box: the key goes to the batch and back to the file as it was.
TEST(FormClose, TheMovieHeaderTimeIsKeptAndWrittenBack) {
  const struct {
    const char* value;
    MovieHeaderTime headerTime;
    const char* written;
  } kCases[] = {
      {"1", MovieHeaderTime::kLocal, "1"},
      {"0", MovieHeaderTime::kUtc, "0"},
      {"7", MovieHeaderTime::kLocal, "1"},
      {"", MovieHeaderTime::kUtc, "0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    TempFolder folder;
    const std::string path =
        folder.Write("shotdater.ini", std::string("[System]\nmovlocal=") + c.value + "\n");
    FakeMainForm form(path);
    form.FormCreate();
    EXPECT_EQ(form.HeaderTimeOfMovies(), c.headerTime);
    EXPECT_TRUE(form.FormClose());
    EXPECT_NE(ReadText(path).find(std::string("\nmovlocal=") + c.written + "\n"), std::string::npos)
        << ReadText(path);
  }
}

// A close writes the settings file once, whole: one durable rewrite however many keys it has
// (a portable copy on a memory stick feels each one), and one read of the file.
TEST(FormClose, WritesTheFileOnceWithEveryKey) {
  TempFolder folder;
  const std::string path =
      folder.Write("shotdater.ini", std::string("[Other]\na=1\n[System]\nlang=en\nsub=1\n"));
  FakeMainForm form(path);
  form.FormCreate();
  form.frame = {3, 4};
  test::ScopedFaults faults({});
  EXPECT_TRUE(form.FormClose());
  // Each write names its new contents (beside the file first, where the system makes no unnamed
  // file): the names the file itself got count the writes.
  const std::vector<std::string> named = faults.Touched(FaultPoint::kName);
  EXPECT_EQ(std::count(named.begin(), named.end(), path), 1);
  EXPECT_EQ(ReadText(path),
            "[Other]\na=1\n[System]\nlang=en\nsub=1\nx=3\ny=4\ncr2=1\njpg=1\nbkup=1\nmov=1\n"
            "movlocal=0\n");
}

// The key "lang" fixes the language of a window program's texts; the window writes back what it
// read, and a file that did not fix one gains nothing.
TEST(SettingsLanguage, TheKeyLangFixesTheLanguageAndIsWrittenBack) {
  struct Case {
    const char* contents;  // nullptr: no file
    std::optional<Language> fixed;
    const char* written;  // after a close with the window at 3, 4 and every box off
  };
  const std::array<Case, 8> kCases = {{
      {nullptr, std::nullopt,
       "[System]\nx=3\ny=4\nsub=0\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"},
      {"[System]\nlang=en\n", Language::kEnglish,
       "[System]\nlang=en\nx=3\ny=4\nsub=0\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"},
      {"[System]\nsub=1\nlang=ja\n", Language::kJapanese,
       "[System]\nsub=0\nlang=ja\nx=3\ny=4\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"},
      {"[System]\nlang = EN\n", Language::kEnglish,
       "[System]\nlang=en\nx=3\ny=4\nsub=0\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"},
      // Anything else follows the system, and stays as it was.
      {"[System]\nlang=fr\n", std::nullopt,
       "[System]\nlang=fr\nx=3\ny=4\nsub=0\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"},
      {"[System]\nlang=\n", std::nullopt,
       "[System]\nlang=\nx=3\ny=4\nsub=0\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"},
      {"[System]\nlang=1\n", std::nullopt,
       "[System]\nlang=1\nx=3\ny=4\nsub=0\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"},
      {"[Other]\nlang=en\n", std::nullopt,
       "[Other]\nlang=en\n[System]\nx=3\ny=4\nsub=0\ncr2=0\njpg=0\nbkup=0\nmov=0\nmovlocal=0\n"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.contents ? c.contents : "no file");
    TempFolder folder;
    const std::string path = folder / "shotdater.ini";
    if (c.contents) folder.Write("shotdater.ini", std::string(c.contents));
    EXPECT_EQ(WindowLanguage(path), c.fixed.value_or(SystemLanguage()));

    FakeMainForm form(path);
    form.FormCreate();
    form.frame = {3, 4};
    for (auto& [box, checked] : form.checked) checked = false;
    EXPECT_TRUE(form.FormClose());
    EXPECT_EQ(ReadText(path), c.contents ? std::string(c.written) : NewFileText(c.written));
  }
}

// A file that fixed the language and is gone by the close is written anew with the key.
TEST(SettingsLanguage, AFileMadeAnewKeepsTheLanguageRead) {
  TempFolder folder;
  const std::string path = folder.Write("shotdater.ini", std::string("[System]\nlang=en\n"));
  FakeMainForm form(path);
  form.FormCreate();
  std::filesystem::remove(test::U8Path(path));
  form.frame = {1, 2};
  EXPECT_TRUE(form.FormClose());
  EXPECT_EQ(
      ReadText(path),
      NewFileText("[System]\nx=1\ny=2\nsub=1\ncr2=1\njpg=1\nbkup=1\nmov=1\nmovlocal=0\nlang=en\n"));
}

}  // namespace
}  // namespace shotdater
