// The Windows window around a batch: drops with Japanese names, the warning, a close or the end
// of the session during a batch, the log's dates against the command line's, and the log's view
// and size while lines come. Runs under Wine with Japanese regional settings and an X display
// of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/fake_log_face.h"
#include "app/log_view.h"
#include "app/run_guarded.h"
#include "app/win32/form_main.h"
#include "app/win32/window_test_support.h"
#include "base/format.h"
#include "base/stop.h"
#include "base/texts.h"
#include "cli/cli.h"
#include "platform/format_settings.h"
#include "support/file_times.h"
#include "support/mixed_card.h"
#include "support/photo_fixtures.h"
#include "support/scoped_language.h"
#include "support/summary_line.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::BoxAnswerer;
using test::Lines;
using test::MakeDrop;
using test::Probe;
using test::Pump;
using test::ReadText;
using test::ShownBox;
using test::Text;
using test::Wide;
using test::WindowTest;

// A folder whose name ends in 表 (its second byte in code page 932 is that of "\"), holding a
// subfolder of the same kind, and names that code page 932 cannot hold.
TEST_F(WindowTest, DropOfJapaneseNamesRunsABatchAndLeavesTheBusyState) {
  const std::string winter =
      photos_.Write("写真表/IMG_0001.JPG", test::MakeJpeg("2008:10:30 17:03:40"));
  const std::string summer =
      photos_.Write("写真表/表/夏\xF0\x9F\x93\xB7.jpeg", test::MakeJpeg("2009:07:01 12:00:00"));
  const std::string raw = photos_.Write("写真表/表/raw.CR2", test::MakeCr2("2009:01:02 03:04:05"));
  photos_.Write("写真表/notes.txt", std::string("no photo"));
  const std::string korean = photos_.Write("한국.JPG", test::MakeJpeg("2010:05:06 07:08:10"));

  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  SetCheck(form.checkBackup, false);
  SetCheck(form.checkJPG, true);
  SetCheck(form.checkCR2, true);

  bool busySeen = false;
  Probe probe([&] { busySeen = !Idle(form) && form.ScreenCursor() == crHourGlass; });
  const HDROP drop = MakeDrop({photos_ / "写真表", korean});
  PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  probe.Post();
  EXPECT_FALSE(Pump(form));

  EXPECT_TRUE(busySeen) << "the busy state, seen from a message run during the batch";
  EXPECT_TRUE(Idle(form));
  EXPECT_TRUE(IsWindowEnabled(form.status));
  EXPECT_EQ(GlobalSize(drop), 0u) << "the drop is released";

  const std::vector<std::string> lines = Lines(form.status);
  const auto at = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const auto absent = static_cast<std::ptrdiff_t>(lines.size());
  const std::string inner = photos_ / "写真表\\表\\を検索";
  const std::string outer = photos_ / "写真表\\を検索";
  std::string log;
  for (const std::string& line : lines) log += line + "\n";
  SCOPED_TRACE(log);
  // The subfolder first, then the dropped folder, then the dropped file.
  EXPECT_LT(at(inner), at(outer));
  EXPECT_LT(at(outer), at("한국.JPG"));
  EXPECT_LT(at("夏\xF0\x9F\x93\xB7.jpeg"), at(outer));
  EXPECT_LT(at("raw.CR2"), at(outer));
  EXPECT_LT(at(outer), absent);
  EXPECT_LT(at("IMG_0001.JPG"), absent);
  EXPECT_EQ(at("notes.txt"), absent);
  // After the name, the old and the new time.
  const std::ptrdiff_t name = at("夏\xF0\x9F\x93\xB7.jpeg");
  ASSERT_LT(name + 1, absent);
  EXPECT_TRUE(lines[std::size_t(name) + 1].ends_with(" -> 2009/07/01 12:00:00"));

  EXPECT_EQ(test::MtimeUtc(winter), test::LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(test::MtimeUtc(summer), test::LocalToUtc(2009, 7, 1, 12, 0, 0));
  EXPECT_EQ(test::MtimeUtc(raw), test::LocalToUtc(2009, 1, 2, 3, 4, 5));
  EXPECT_EQ(test::MtimeUtc(korean), test::LocalToUtc(2010, 5, 6, 7, 8, 10));
}

TEST_F(WindowTest, EveryKindOffWarnsAndLeavesTheLog) {
  const std::string photo = photos_.Write("表.JPG", test::MakeJpeg());
  const std::int64_t before = test::MtimeUtc(photo);
  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  SetCheck(form.checkJPG, false);
  SetCheck(form.checkCR2, false);
  SetCheck(form.checkMovie, false);
  SetWindowTextW(form.status, L"earlier line");

  BoxAnswerer answerer;
  const HDROP drop = MakeDrop({photos_.Path()});
  PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  EXPECT_FALSE(Pump(form));
  const ShownBox box = answerer.Finish();
  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(box.title, "変換エラー");
  EXPECT_EQ(box.text, "変換する種類を選択してください");
  EXPECT_TRUE(box.errorIcon);
  EXPECT_EQ(box.owner, form.Handle());
  EXPECT_EQ(GlobalSize(drop), 0u) << "the drop is released after the warning";
  EXPECT_EQ(Text(form.status), "earlier line");
  EXPECT_TRUE(Idle(form));
  EXPECT_EQ(test::MtimeUtc(photo), before);
}

TEST_F(WindowTest, CloseDuringABatchWritesAtOnceStopsItAfterThePhotosInHandAndEnds) {
  constexpr int kFiles = 20;
  std::vector<std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    files.push_back(photos_.Write("IMG_" + std::to_string(100 + i) + ".JPG",
                                  test::MakeJpeg("2008:10:30 17:03:40")));
  }
  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  SetCheck(form.checkBackup, false);

  // The close request waits in the queue behind the drop, so it arrives during the batch.
  bool writtenDuringBatch = false;
  bool visibleDuringBatch = false;
  Probe probe([&] {
    writtenDuringBatch =
        !Idle(form) && GetFileAttributesW(Wide(SettingsFile()).c_str()) != INVALID_FILE_ATTRIBUTES;
    visibleDuringBatch = form.Handle() != nullptr && IsWindowVisible(form.Handle());
  });
  PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({photos_.Path()})),
               0);
  PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
  probe.Post();
  EXPECT_TRUE(Pump(form)) << "the program ends once the batch has ended";
  EXPECT_TRUE(writtenDuringBatch);
  EXPECT_TRUE(visibleDuringBatch);
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_NE(ReadText(SettingsFile()).find("bkup=0"), std::string::npos);
  // Stopped after the photos in hand: those have their shot time, the others keep theirs.
  int stamped = 0;
  for (const std::string& file : files) {
    stamped += test::MtimeUtc(file) == test::LocalToUtc(2008, 10, 30, 17, 3, 40) ? 1 : 0;
  }
  EXPECT_GE(stamped, 1);
  EXPECT_LT(stamped, kFiles);
}

// The system's edit box holds 32K characters unless told otherwise; the log must hold a batch
// of many thousand files.
TEST_F(WindowTest, LogHoldsTwentyThousandLines) {
  constexpr int kLines = 20'000;
  TformMain form(SettingsFile());
  form.ClearLog();
  for (int i = 0; i < kLines; ++i)
    form.AppendLine(LineKind::kPlain, "IMG_" + std::to_string(i) + "_表.JPG");
  form.Repaint();
  EXPECT_EQ(SendMessageW(form.status, EM_GETLINECOUNT, 0, 0), kLines);
  const std::vector<std::string> lines = Lines(form.status);
  ASSERT_EQ(lines.size(), std::size_t{kLines});
  EXPECT_EQ(lines.front(), "IMG_0_表.JPG");
  EXPECT_EQ(lines.back(), "IMG_19999_表.JPG");
}

// The window program's own run, start-up and then the window, and its log after one drop of the
// paths, the backup box as given.
std::vector<std::string> LogOfOneDrop(const std::string& settings,
                                      const std::vector<std::string>& paths, bool backup) {
  std::vector<std::string> log;
  RunGuarded(
      [&] {
        TformMain form(settings);
        ShowWindow(form.Handle(), SW_SHOWNORMAL);
        Pump(form);
        form.SetChecked(Control::kBackup, backup);
        PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
        Pump(form);
        log = Lines(form.status);
      },
      [](const std::string& message) { ADD_FAILURE() << message; });
  return log;
}

// The window writes a photo's old and new time as shotdater-cli does, in the user's regional
// format, once the program has started up as every Shotdater program does.
TEST_F(WindowTest, DateLineAsTheCommandLineWritesItInTheUsersFormat) {
  const std::string forWindow =
      photos_.Write("window/写真.JPG", test::MakeJpeg("2008:10:30 07:03:40"));
  const std::string forCli = photos_.Write("cli/写真.JPG", test::MakeJpeg("2008:10:30 07:03:40"));
  const std::int64_t oldTime = test::LocalToUtc(2020, 9, 13, 21, 26, 40);
  test::SetMtimeUtc(forWindow, oldTime);
  test::SetMtimeUtc(forCli, oldTime);
  // A format that no regional setting has: start-up must put the user's in its place.
  TFormatSettings odd;
  odd.dateSeparator = "#";
  odd.twelveHourClock = true;
  SetFormatSettings(odd);

  const std::vector<std::string> window = LogOfOneDrop(SettingsFile(), {forWindow}, false);

  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCli({"--no-backup", forCli}, out, err), 0) << err.str();
  std::vector<std::string> cli;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) cli.push_back(line);
  ASSERT_EQ(cli.size(), 3u);
  EXPECT_EQ(cli[0], "写真.JPG");
  EXPECT_EQ(cli[2], test::SummaryLine(1, 0, 0));
  EXPECT_EQ(window, cli);
  EXPECT_EQ(cli[1], DateTimeToStr({2020, 9, 13, 21, 26, 40}, LoadFormatSettings()) + " -> " +
                        DateTimeToStr({2008, 10, 30, 7, 3, 40}, LoadFormatSettings()));
  EXPECT_EQ(cli[1].find('#'), std::string::npos);
}

// A card with every kind of line, dropped onto the window in each language: the window's log is
// the command line's in that language, line for line, and the English one says in English what
// the Japanese one says.
TEST_F(WindowTest, TheLogOfAMixedCardIsTheCommandLinesInBothLanguages) {
  std::map<Language, std::vector<std::string>> logs;
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    const std::string name(NameOf(language));
    SCOPED_TRACE(name);
    const test::ScopedLanguage chosen(language);
    const std::vector<std::string> forWindow = test::WriteMixedCard(photos_, name + "/window");
    std::vector<std::string> forCli = test::WriteMixedCard(photos_, name + "/cli");
    forCli.insert(forCli.begin(), {"--lang", name});

    std::vector<std::string> window = LogOfOneDrop(SettingsFile(), forWindow, true);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli(forCli, out, err), kExitFailures) << err.str();
    std::vector<std::string> cli = test::SplitLines(out.str());
    test::WriteCardsAlike({&window, &cli},
                          {photos_ / (name + "/window"), photos_ / (name + "/cli")});
    EXPECT_EQ(window, cli);
    logs[language] = window;
  }
  test::ExpectTheCardInBothLanguages(logs[Language::kJapanese], logs[Language::kEnglish]);
}

// During a batch the user scrolls up (and to the right) to read, with some text selected: new
// lines leave the view and the selection where they are, until the user scrolls back to the
// end.
TEST_F(WindowTest, LogStaysWhereTheUserScrolledAndFollowsAgainAtTheEnd) {
  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  test::FakeClock clock;
  LogView view(form, clock.Function());
  int line = 0;
  // Files come slowly enough for every one to show; each brings five lines.
  const auto append = [&](int files) {
    for (int i = 0; i < files; ++i) {
      for (int j = 0; j < 5; ++j) {
        view.Append(std::string(150, 'x') + " 表 " + std::to_string(line++));
      }
      clock.Advance(std::chrono::milliseconds(60));
      view.Refresh();
    }
  };
  const auto firstVisible = [&] { return SendMessageW(form.status, EM_GETFIRSTVISIBLELINE, 0, 0); };
  view.Clear();
  append(20);
  EXPECT_TRUE(form.LogAtEnd());
  const LRESULT pageTop = firstVisible();
  EXPECT_GT(pageTop, 50);

  // The user selects some text, then scrolls up and to the right with the scroll bars.
  SendMessageW(form.status, EM_SETSEL, 5, 30);
  SendMessageW(form.status, EM_LINESCROLL, 0, 20 - firstVisible());
  SendMessageW(form.status, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 120), 0);
  const int left = GetScrollPos(form.status, SB_HORZ);
  ASSERT_EQ(firstVisible(), 20);
  ASSERT_GT(left, 0);
  EXPECT_FALSE(form.LogAtEnd());
  append(10);
  view.Flush();
  EXPECT_EQ(firstVisible(), 20);
  EXPECT_EQ(GetScrollPos(form.status, SB_HORZ), left);
  DWORD start = 0, end = 0;
  SendMessageW(form.status, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 5u);
  EXPECT_EQ(end, 30u);

  form.ScrollLogToEnd();
  EXPECT_TRUE(form.LogAtEnd());
  append(6);
  EXPECT_TRUE(form.LogAtEnd());
  EXPECT_EQ(firstVisible(), pageTop + 80);
  EXPECT_EQ(SendMessageW(form.status, EM_GETLINECOUNT, 0, 0), 180);
}

// The end of the session ends the program without writing the settings: at once, or when the
// running batch is over. A session end that was called off changes nothing.
TEST_F(WindowTest, EndOfTheSessionEndsWithoutWritingTheSettings) {
  struct Case {
    const char* name;
    bool duringABatch;
    WPARAM ending;
    bool ends;
  };
  constexpr std::array<Case, 3> kCases = {{
      {"idle", false, TRUE, true},
      {"during a batch", true, TRUE, true},
      {"called off", false, FALSE, false},
  }};
  for (int i = 0; i < 20; ++i) {
    photos_.Write("IMG_" + std::to_string(100 + i) + ".JPG", test::MakeJpeg());
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearStopRequest();
    TformMain form(SettingsFile());
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    Pump(form);
    SetCheck(form.checkBackup, false);
    bool busyAtTheEnd = false;
    Probe probe([&] { busyAtTheEnd = !Idle(form); });
    if (c.duringABatch) {
      PostMessageW(form.Handle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(MakeDrop({photos_.Path()})), 0);
    }
    probe.Post();
    PostMessageW(form.Handle(), WM_ENDSESSION, c.ending, ENDSESSION_LOGOFF);
    EXPECT_EQ(Pump(form), c.ends);
    EXPECT_EQ(busyAtTheEnd, c.duringABatch);
    EXPECT_EQ(form.Handle() == nullptr, c.ends);
    EXPECT_EQ(StopRequested(), c.ends);
    EXPECT_EQ(form.ScreenCursor(), crDefault);
    EXPECT_EQ(GetFileAttributesW(Wide(SettingsFile()).c_str()), INVALID_FILE_ATTRIBUTES);
  }
  ClearStopRequest();
}

}  // namespace
}  // namespace shotdater
