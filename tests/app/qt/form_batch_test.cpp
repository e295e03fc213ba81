// The Linux window around a batch: drops from a file manager, the warning, a close or a signal
// during a batch, the log's dates against shotdater-cli's, and the log's view while lines come.
// Runs on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/fake_log_face.h"
#include "app/log_view.h"
#include "app/qt/form_main.h"
#include "app/qt/stop_signal_notifier.h"
#include "app/qt/window_test_support.h"
#include "app/run_guarded.h"
#include "base/format.h"
#include "base/stop.h"
#include "base/texts.h"
#include "support/file_times.h"
#include "support/mixed_card.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/scoped_language.h"
#include "support/scoped_startup.h"
#include "support/summary_line.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::BoxAnswerer;
using test::CliLog;
using test::DropOnto;
using test::Idle;
using test::LogLines;
using test::ModifiedTime;
using test::OverTheLog;
using test::ScopedEnvVar;
using test::TempFolder;
using test::WindowTest;

TEST_F(WindowTest, DropOnTheLogRunsABatchAndLeavesTheBusyState) {
  const std::string first =
      photos_.Write("shots/IMG_0001.JPG", test::MakeJpeg("2008:10:30 17:03:40"));
  const std::string second =
      photos_.Write("shots/IMG_0002.CR2", test::MakeCr2("2009:01:02 03:04:05"));
  photos_.Write("shots/notes.txt", std::string("no photo"));
  const std::string alone = photos_.Write("single.jpeg", test::MakeJpeg("2010:05:06 07:08:10"));

  TformMain form;
  form.checkBackup->setChecked(false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // What the window looks like while the batch runs, seen from its pending events.
  std::optional<bool> idleDuringBatch;
  EXPECT_EQ(DropOnto(form, OverTheLog(form), {photos_ / "shots", alone}), Qt::CopyAction);
  QTimer::singleShot(0, [&] { idleDuringBatch = Idle(form); });
  QTRY_VERIFY(Idle(form) && form.status->toPlainText().contains(QStringLiteral("single.jpeg")));

  ASSERT_TRUE(idleDuringBatch.has_value());
  EXPECT_FALSE(*idleDuringBatch);
  EXPECT_TRUE(form.status->isEnabled());
  const QStringList lines = form.status->toPlainText().split(QChar('\n'));
  EXPECT_TRUE(lines.contains(QString::fromStdString(photos_ / "shots/") + "を検索"))
      << form.status->toPlainText().toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("IMG_0001.JPG")));
  EXPECT_TRUE(lines.contains(QStringLiteral("IMG_0002.CR2")));
  EXPECT_FALSE(lines.contains(QStringLiteral("notes.txt")));
  EXPECT_EQ(ModifiedTime(first), test::UtcSeconds(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(ModifiedTime(second), test::UtcSeconds(2009, 1, 2, 3, 4, 5));
  EXPECT_EQ(ModifiedTime(alone), test::UtcSeconds(2010, 5, 6, 7, 8, 10));
  EXPECT_FALSE(std::filesystem::exists(test::U8Path(photos_ / "single_jpeg.bak")));
}

TEST_F(WindowTest, EveryKindOffWarnsAndLeavesTheLog) {
  const std::string photo = photos_.Write("IMG_0001.JPG", test::MakeJpeg());
  const std::time_t before = ModifiedTime(photo);
  TformMain form;
  form.checkJPG->setChecked(false);
  form.checkCR2->setChecked(false);
  form.checkMovie->setChecked(false);
  form.status->setPlainText(QStringLiteral("earlier line"));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  BoxAnswerer answerer;
  EXPECT_EQ(DropOnto(form, QPoint(300, 5), {photos_.Path()}), Qt::CopyAction);
  QTRY_COMPARE(answerer.seen.count, 1);
  EXPECT_EQ(answerer.seen.title, QStringLiteral("変換エラー"));
  EXPECT_EQ(answerer.seen.text, QStringLiteral("変換する種類を選択してください"));
  EXPECT_EQ(answerer.seen.icon, QMessageBox::Critical);
  QApplication::processEvents();
  EXPECT_EQ(form.status->toPlainText(), QStringLiteral("earlier line"));
  EXPECT_TRUE(Idle(form));
  EXPECT_EQ(ModifiedTime(photo), before);
}

TEST_F(WindowTest, CloseDuringABatchWritesAtOnceStopsItAfterThePhotosInHandAndEnds) {
  // More photos than a batch holds in flight, so that the stop leaves some not reached.
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) {
    photos_.Write("IMG_" + std::to_string(100 + i) + ".JPG", test::MakeJpeg());
  }
  TformMain form;
  form.checkBackup->setChecked(false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  DropOnto(form, OverTheLog(form), {photos_.Path()});
  // The close request waits in the queue behind the drop, so it arrives during the batch.
  QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
  bool writtenDuringBatch = false;
  bool visibleDuringBatch = false;
  QMetaObject::invokeMethod(
      &form,
      [&] {
        writtenDuringBatch = !Idle(form) && std::filesystem::exists(test::U8Path(SettingsFile()));
        visibleDuringBatch = form.isVisible();
      },
      Qt::QueuedConnection);
  EXPECT_EQ(test::RunUntilTheProgramEnds(), 0);
  EXPECT_TRUE(writtenDuringBatch);
  EXPECT_TRUE(visibleDuringBatch);
  EXPECT_FALSE(form.isVisible());
  // Stopped: the photos named in the log have their shot time, the others keep theirs, and the
  // summary says so.
  const std::vector<std::string> lines = LogLines(form);
  ASSERT_FALSE(lines.empty());
  int named = 0;
  for (const std::string& line : lines) named += line.ends_with(".JPG") ? 1 : 0;
  int stamped = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::string photo = photos_ / ("IMG_" + std::to_string(100 + i) + ".JPG");
    stamped += ModifiedTime(photo) == test::UtcSeconds(2008, 10, 30, 17, 3, 40) ? 1 : 0;
  }
  EXPECT_LT(named, kFiles);
  EXPECT_EQ(stamped, named);
  EXPECT_EQ(lines.back(), test::SummaryLine(static_cast<std::size_t>(named), 0, 0, true));
  EXPECT_TRUE(Idle(form));
}

// The window writes a photo's old and new time as shotdater-cli does, in the user's own format,
// once the program has started up as every Shotdater program does.
TEST_F(WindowTest, DateLinesAsTheCommandLineWritesThemInTheUsersLocale) {
  struct Case {
    const char* locale;
    const char* dateLine;  // what shotdater-cli writes there
  };
  constexpr std::array<Case, 3> kCases = {{
      {"en_US.UTF-8", "09/13/2020 09:26:40 PM -> 10/30/2008 07:03:40 AM"},
      {"ja_JP.UTF-8", "2020/09/13 21:26:40 -> 2008/10/30 07:03:40"},
      {"de_DE.UTF-8", "13.09.2020 21:26:40 -> 30.10.2008 07:03:40"},
  }};
  const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
  const TFormatSettings savedSettings = FormatSettings();
  test::ScopedTimeZone newYork("America/New_York");
  ScopedEnvVar tz("TZ", "America/New_York");
  // 2020-09-13 21:26:40 in New York.
  const std::int64_t oldTime = test::UtcSeconds(2020, 9, 14, 1, 26, 40);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.locale);
    ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << "the tests need locales-all";
    ScopedEnvVar lcAll("LC_ALL", c.locale);

    TempFolder folder;
    const std::string forWindow =
        folder.Write("window/IMG_0001.JPG", test::MakeJpeg("2008:10:30 07:03:40"));
    const std::string forCli =
        folder.Write("cli/IMG_0001.JPG", test::MakeJpeg("2008:10:30 07:03:40"));
    test::SetMtimeUtc(forWindow, oldTime);
    test::SetMtimeUtc(forCli, oldTime);

    const std::vector<std::string> cli = CliLog("--no-backup '" + forCli + "'");
    ASSERT_EQ(test::WithoutSummary(cli), (std::vector<std::string>{"IMG_0001.JPG", c.dateLine}));
    // The window program's own run: start-up, then the window.
    std::vector<std::string> window;
    RunGuarded(
        [&] {
          TformMain form;
          form.checkBackup->setChecked(false);
          form.show();
          ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
          EXPECT_EQ(DropOnto(form, OverTheLog(form), {forWindow}), Qt::CopyAction);
          QTRY_VERIFY(Idle(form) && form.status->toPlainText().contains(QStringLiteral(" -> ")));
          window = LogLines(form);
          form.close();
        },
        [](const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_EQ(window, cli);
    // The program's own format, which the user's settings replace.
    const std::string builtIn = DateTimeToStr({2020, 9, 13, 21, 26, 40}, TFormatSettings{}) +
                                " -> " + DateTimeToStr({2008, 10, 30, 7, 3, 40}, TFormatSettings{});
    EXPECT_NE(cli.at(1), builtIn);
  }
  std::setlocale(LC_ALL, savedLocale.c_str());
  SetFormatSettings(savedSettings);
}

// A card with every kind of line, dropped onto the window in each language: the window's log is
// shotdater-cli's in that language, line for line, and the English one says in English what the
// Japanese one says.
TEST_F(WindowTest, TheLogOfAMixedCardIsTheCommandLinesInBothLanguages) {
  const test::ScopedStartUp restored;
  // Both programs start up under the same locale, so that their dates read alike.
  ScopedEnvVar lcAll("LC_ALL", "C.UTF-8");
  std::map<Language, std::vector<std::string>> logs;
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    const std::string name(NameOf(language));
    SCOPED_TRACE(name);
    const test::ScopedLanguage chosen(language);
    const std::vector<std::string> forWindow = test::WriteMixedCard(photos_, name + "/window");
    std::string forCli;
    for (const std::string& path : test::WriteMixedCard(photos_, name + "/cli")) {
      forCli += " '" + path + "'";
    }
    std::vector<std::string> cli = CliLog(forCli);
    std::vector<std::string> window;
    RunGuarded(
        [&] {
          TformMain form;
          form.show();
          ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
          EXPECT_EQ(DropOnto(form, OverTheLog(form), forWindow), Qt::CopyAction);
          QTRY_VERIFY_WITH_TIMEOUT(Idle(form) && !form.status->toPlainText().isEmpty(), 20000);
          window = LogLines(form);
          form.close();
        },
        [](const std::string& message) { ADD_FAILURE() << message; });
    test::WriteCardsAlike({&window, &cli},
                          {photos_ / (name + "/window"), photos_ / (name + "/cli")});
    EXPECT_EQ(window, cli);
    logs[language] = window;
  }
  test::ExpectTheCardInBothLanguages(logs[Language::kJapanese], logs[Language::kEnglish]);
}

// During a batch the user scrolls up to read: new lines leave the view where it is, until the
// user scrolls back to the end.
TEST_F(WindowTest, LogStaysWhereTheUserScrolledAndFollowsAgainAtTheEnd) {
  TformMain form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  test::FakeClock clock;
  LogView view(form, clock.Function());
  QScrollBar* vertical = form.status->verticalScrollBar();
  QScrollBar* horizontal = form.status->horizontalScrollBar();
  int line = 0;
  const auto append = [&](int lines) {
    for (int i = 0; i < lines; ++i) {
      view.Append(std::string(200, 'x') + " line " + std::to_string(line++));
      clock.Advance(std::chrono::milliseconds(60));
      view.Refresh();
    }
  };
  view.Clear();
  append(100);
  EXPECT_EQ(vertical->value(), vertical->maximum());
  EXPECT_GT(vertical->maximum(), 50);

  // The user has been in the log, its text cursor at the end, and drags the scroll bars.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.status->setFocus();
  QTest::keyClick(form.status, Qt::Key_End, Qt::ControlModifier);
  vertical->setValue(20);
  horizontal->setValue(horizontal->maximum() / 2);
  const int left = horizontal->value();
  append(50);
  view.Flush();
  EXPECT_EQ(vertical->value(), 20);
  EXPECT_EQ(horizontal->value(), left);

  vertical->setValue(vertical->maximum());
  append(30);
  EXPECT_EQ(vertical->value(), vertical->maximum());
  EXPECT_EQ(int(form.status->LineCount()), 180);
}

// A signal (the end of the session, a kill) ends the program without writing the settings: at
// once, or when the running batch is over.
TEST_F(WindowTest, ASignalEndsTheProgramWithoutWritingTheSettings) {
  for (const bool duringABatch : {false, true}) {
    SCOPED_TRACE(duringABatch ? "during a batch" : "idle");
    ClearStopRequest();
    photos_.Write("IMG_0001.JPG", test::MakeJpeg());
    TformMain form;
    form.checkBackup->setChecked(false);
    const StopSignalNotifier stop([&form] { form.StopRequest(); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    if (duringABatch) DropOnto(form, OverTheLog(form), {photos_.Path()});
    bool busyAtTheSignal = false;
    QTimer::singleShot(0, [&] {
      busyAtTheSignal = !Idle(form);
      std::raise(SIGTERM);
    });
    EXPECT_EQ(test::RunUntilTheProgramEnds(), 0);
    EXPECT_EQ(busyAtTheSignal, duringABatch);
    EXPECT_EQ(StopReason(), SIGTERM);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Idle(form));
    EXPECT_FALSE(std::filesystem::exists(test::U8Path(SettingsFile())));
  }
  ClearStopRequest();
}

}  // namespace
}  // namespace shotdater
