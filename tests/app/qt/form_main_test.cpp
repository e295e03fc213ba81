// The Linux window, driven as a user would: its layout, the settings file on create and close,
// drops from a file manager and the warning. Runs on Qt's offscreen platform.

#include "app/qt/form_main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/fake_log_face.h"
#include "app/log_view.h"
#include "app/qt/stop_signals.h"
#include "app/startup.h"
#include "platform/datetime.h"
#include "platform/stop.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::TempFolder;

std::string ReadText(const std::string& path) {
  const test::Bytes bytes = test::ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

// Points the settings at a fresh folder: $XDG_CONFIG_HOME/app_qt_tests.ini.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
    setenv("XDG_CONFIG_HOME", (config_ / "config").c_str(), 1);
  }
  ~WindowTest() override {
    if (oldConfigHome_) {
      setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    QApplication::processEvents();
  }

  std::string SettingsFile() const { return config_ / "config/app_qt_tests.ini"; }

  TempFolder config_;
  TempFolder photos_;
  test::ScopedTimeZone tz_{"UTC"};

 private:
  std::optional<std::string> oldConfigHome_;
};

// What a message box showed before the test closed it with OK.
struct Box {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int count = 0;
};

// Answers the message boxes that open from now on until the answerer goes.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        ++seen.count;
        box->button(QMessageBox::Ok)->click();
      }
    });
    timer_.start(5);
  }
  Box seen;

 private:
  QTimer timer_;
};

// Drags the paths over the window to a point of its client area and drops them there, through
// the window system's side of the window, as a file manager's drop arrives.
Qt::DropAction DropOnto(TformMain& form, QPoint at, const std::vector<std::string>& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  mime.setUrls(urls);
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QWindow* window = form.windowHandle();
  QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
  QDropEvent drop(QPointF(at), offered, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

QPoint OverTheLog(const TformMain& form) {
  return form.status->geometry().center();
}

bool Idle(const TformMain& form) {
  for (QWidget* control :
       {static_cast<QWidget*>(form.btnExit), static_cast<QWidget*>(form.checkSubDir),
        static_cast<QWidget*>(form.checkJPG), static_cast<QWidget*>(form.checkCR2),
        static_cast<QWidget*>(form.checkBackup)}) {
    if (!control->isEnabled()) return false;
  }
  return QApplication::overrideCursor() == nullptr && form.ScreenCursor() == crDefault;
}

std::time_t ModifiedTime(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mtime;
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnvVar {
 public:
  ScopedEnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvVar(const ScopedEnvVar&) = delete;
  ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The log that the real shotdater-cli writes for the paths, one line each.
std::vector<std::string> CliLog(const std::string& args) {
  std::vector<std::string> lines;
  FILE* out = ::popen((std::string("'") + SHOTDATER_CLI_EXE + "' " + args).c_str(), "r");
  if (out == nullptr) return lines;
  std::string line;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  ::pclose(out);
  return lines;
}

std::vector<std::string> LogLines(const TformMain& form) {
  std::vector<std::string> lines;
  for (const QString& line : form.status->toPlainText().split(QChar('\n'))) {
    lines.push_back(line.toStdString());
  }
  return lines;
}

TEST_F(WindowTest, LayoutOfTheDesign) {
  TformMain form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  EXPECT_EQ(form.windowTitle(), QStringLiteral("Shotdater for EOS Utility Version0.50"));
  EXPECT_EQ(form.size(), QSize(428, 302));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.font().pixelSize(), 11);

  struct Control {
    QWidget* widget;
    QRect geometry;
    QString caption;
  };
  const std::array<Control, 6> kControls = {{
      {form.btnExit, {8, 8, 41, 25}, QStringLiteral("終了")},
      {form.status, {8, 55, 410, 239}, QString()},
      {form.checkSubDir, {64, 8, 121, 20}, QStringLiteral("サブディレクトリも検索")},
      {form.checkCR2, {207, 29, 155, 17}, QStringLiteral("RAWファイル(*.CR2)を変更")},
      {form.checkBackup, {64, 29, 121, 17}, QStringLiteral("バックアップを作成する")},
      {form.checkJPG, {207, 11, 155, 14}, QStringLiteral("JPEGファイル(*.JPG)を変更")},
  }};
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.caption.toStdString());
    const QRect actual = c.widget->geometry();
    EXPECT_EQ(c.widget->parentWidget(), &form);
    EXPECT_TRUE(c.widget->isEnabled());
    if (auto* box = qobject_cast<QCheckBox*>(c.widget)) {
      // A check box may be wider than designed, so that its caption is not cut.
      EXPECT_EQ(actual.topLeft(), c.geometry.topLeft());
      EXPECT_EQ(actual.height(), c.geometry.height());
      EXPECT_GE(actual.width(), c.geometry.width());
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      EXPECT_GE(box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width(),
                box->fontMetrics().horizontalAdvance(box->text()));
    } else {
      EXPECT_EQ(actual, c.geometry);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
      EXPECT_EQ(button->text(), c.caption);
    }
    // Nothing overlaps, and everything lies inside the client area.
    EXPECT_TRUE(form.rect().contains(actual));
    for (const Control& other : kControls) {
      if (other.widget != c.widget) {
        EXPECT_FALSE(actual.intersects(other.widget->geometry()));
      }
    }
  }

  // The log: empty when first shown, read-only, no word wrap, both scroll bars.
  EXPECT_EQ(form.status->toPlainText(), QString());
  EXPECT_TRUE(form.status->isReadOnly());
  EXPECT_EQ(form.status->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(form.status->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form.status->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(Idle(form));

  // Tab goes round in the order of the design.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.btnExit->setFocus();
  const std::array<QWidget*, 6> kTabOrder = {form.checkSubDir, form.checkBackup, form.checkJPG,
                                             form.checkCR2,    form.status,      form.btnExit};
  for (QWidget* next : kTabOrder) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
  }
}

TEST_F(WindowTest, FirstStartThenSettingsSurviveARestart) {
  ASSERT_FALSE(std::filesystem::exists(test::U8Path(SettingsFile())));
  {
    TformMain form;
    EXPECT_TRUE(form.checkSubDir->isChecked());
    EXPECT_TRUE(form.checkJPG->isChecked());
    EXPECT_TRUE(form.checkCR2->isChecked());
    EXPECT_TRUE(form.checkBackup->isChecked());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Left where the system put it: the program did not place the window.
    EXPECT_FALSE(form.testAttribute(Qt::WA_Moved));

    form.checkJPG->setChecked(false);
    form.checkBackup->setChecked(false);
    form.move(120, 45);
    EXPECT_TRUE(form.close());
  }
  const int x = 120, y = 45;
  EXPECT_EQ(ReadText(SettingsFile()), "[System]\nx=" + std::to_string(x) + "\ny=" +
                                          std::to_string(y) + "\nsub=1\ncr2=1\njpg=0\nbkup=0\n");
  TformMain again;
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  EXPECT_EQ(again.pos(), QPoint(x, y));
  EXPECT_TRUE(again.checkSubDir->isChecked());
  EXPECT_FALSE(again.checkJPG->isChecked());
  EXPECT_TRUE(again.checkCR2->isChecked());
  EXPECT_FALSE(again.checkBackup->isChecked());
  again.close();
}

TEST_F(WindowTest, RefusedWriteKeepsTheWindowOpen) {
  const std::string path = SettingsFile();
  TformMain form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(std::filesystem::exists(test::U8Path(config_ / "config")));
  config_.Write("config/app_qt_tests.ini", std::string("[System]\nx=1\n"));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

  {
    BoxAnswerer answerer;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(answerer.seen.count, 1);
    EXPECT_EQ(answerer.seen.title, QStringLiteral("Shotdater"));
    EXPECT_EQ(answerer.seen.text.toStdString(), path + " に書き込めません");
    EXPECT_EQ(answerer.seen.icon, QMessageBox::Critical);
  }
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(ReadText(path), "[System]\nx=1\n");

  // A later close tries the whole write again.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_NE(ReadText(path).find("bkup=1"), std::string::npos);
}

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
  EXPECT_EQ(ModifiedTime(second), test::UtcSeconds(2009, 1, 2, 3, 4, 4));
  EXPECT_EQ(ModifiedTime(alone), test::UtcSeconds(2010, 5, 6, 7, 8, 10));
  EXPECT_FALSE(std::filesystem::exists(test::U8Path(photos_ / "single_jpeg.bak")));
}

TEST_F(WindowTest, BothKindsOffWarnsAndLeavesTheLog) {
  const std::string photo = photos_.Write("IMG_0001.JPG", test::MakeJpeg());
  const std::time_t before = ModifiedTime(photo);
  TformMain form;
  form.checkJPG->setChecked(false);
  form.checkCR2->setChecked(false);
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

TEST_F(WindowTest, CloseDuringABatchWritesAtOnceAndEndsAfterTheBatch) {
  constexpr int kFiles = 20;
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
  bool timedOut = false;
  QTimer::singleShot(20000, [&] {
    timedOut = true;
    QApplication::exit(1);
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_TRUE(writtenDuringBatch);
  EXPECT_TRUE(visibleDuringBatch);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.status->toPlainText().count(QStringLiteral(".JPG\n")), kFiles);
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
    ASSERT_EQ(cli, (std::vector<std::string>{"IMG_0001.JPG", c.dateLine}));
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
    EXPECT_NE(cli.back(), builtIn);
  }
  std::setlocale(LC_ALL, savedLocale.c_str());
  SetFormatSettings(savedSettings);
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
  EXPECT_EQ(form.status->document()->blockCount(), 180);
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
    const StopSignals stop([&form] { form.StopRequest(); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    if (duringABatch) DropOnto(form, OverTheLog(form), {photos_.Path()});
    bool busyAtTheSignal = false;
    QTimer::singleShot(0, [&] {
      busyAtTheSignal = form.BatchRunning();
      std::raise(SIGTERM);
    });
    bool timedOut = false;
    QTimer::singleShot(20000, [&] {
      timedOut = true;
      QApplication::exit(1);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(busyAtTheSignal, duringABatch);
    EXPECT_EQ(StopReason(), SIGTERM);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Idle(form));
    EXPECT_FALSE(std::filesystem::exists(test::U8Path(SettingsFile())));
  }
  ClearStopRequest();
}

TEST(WindowDropList, LocalFilesInTheOrderGiven) {
  struct Case {
    const char* uriList;
    std::vector<std::string> paths;
  };
  const std::vector<Case> kCases = {
      {"file:///home/a/IMG_1.JPG\r\nfile:///home/a/photos\r\n",
       {"/home/a/IMG_1.JPG", "/home/a/photos"}},
      {"file:///b/2\nfile:///a/1", {"/b/2", "/a/1"}},
      {"# comment\r\nfile://localhost/x%20y.jpg\r\n", {"/x y.jpg"}},
      {"file:///%E5%86%99%E7%9C%9F.JPG", {"/写真.JPG"}},
      {"file:///latin1-%E9.jpg", {"/latin1-\xE9.jpg"}},
      {"http://example.com/a.jpg\nsmb://server/share/b.jpg\nfile://otherhost/c.jpg\n"
       "file:///d.jpg",
       {"/d.jpg"}},
      {"", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.uriList);
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), QByteArray(c.uriList));
    EXPECT_EQ(TformMain::LocalPaths(mime), c.paths);
  }
}

}  // namespace
}  // namespace shotdater
