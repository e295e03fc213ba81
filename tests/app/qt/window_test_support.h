#pragma once
// What the Linux window's tests share: a fixture with a settings folder of its own, drops as a
// file manager makes them, the answering of message boxes, the window's idle state, and the log
// of the real shotdater-cli.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/form_main.h"
#include "base/texts.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater::test {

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
struct ShownBox {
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
  ShownBox seen;

 private:
  QTimer timer_;
};

// Drags the paths over the window to a point of its client area and drops them there, through
// the window system's side of the window, as a file manager's drop arrives.
inline Qt::DropAction DropOnto(TformMain& form, QPoint at, const std::vector<std::string>& paths) {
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

// Runs the event loop until the program ends itself, as it does after a close or a stop; fails
// the test when that takes more than 20 s. The loop's exit code.
inline int RunUntilTheProgramEnds() {
  bool timedOut = false;
  QTimer::singleShot(20000, [&] {
    timedOut = true;
    QApplication::exit(1);
  });
  const int code = QApplication::exec();
  EXPECT_FALSE(timedOut) << "the program did not end";
  return code;
}

inline QPoint OverTheLog(const TformMain& form) {
  return form.status->geometry().center();
}

inline bool Idle(const TformMain& form) {
  for (QWidget* control :
       {static_cast<QWidget*>(form.btnExit), static_cast<QWidget*>(form.checkSubDir),
        static_cast<QWidget*>(form.checkJPG), static_cast<QWidget*>(form.checkCR2),
        static_cast<QWidget*>(form.checkBackup), static_cast<QWidget*>(form.checkMovie)}) {
    if (!control->isEnabled()) return false;
  }
  return QApplication::overrideCursor() == nullptr && form.ScreenCursor() == crDefault;
}

inline std::time_t ModifiedTime(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mtime;
}

// The log that the real shotdater-cli writes for the paths, one line each, in the language of the
// window's texts.
inline std::vector<std::string> CliLog(const std::string& args) {
  std::vector<std::string> lines;
  const std::string command = std::string("'") + SHOTDATER_CLI_EXE + "' --lang " +
                              std::string(NameOf(TextLanguage())) + " " + args;
  FILE* out = ::popen(command.c_str(), "r");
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

inline std::vector<std::string> LogLines(const TformMain& form) {
  std::vector<std::string> lines;
  for (const QString& line : form.status->toPlainText().split(QChar('\n'))) {
    lines.push_back(line.toStdString());
  }
  return lines;
}

}  // namespace shotdater::test
