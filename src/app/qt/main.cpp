// Shotdater's window on Linux. The program reads no command line: files come by drag and drop.

#include <QApplication>
#include <QIcon>

#include "app/qt/form_main.h"
#include "app/qt/stop_signal_notifier.h"
#include "app/run_guarded.h"
#include "app/settings.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(shotdater::kApplicationTitle));
  // Lets desktops match the window to shotdater.desktop and its icon.
  QApplication::setDesktopFileName(QStringLiteral("shotdater"));
  QIcon icon(QStringLiteral(":/shotdater/shotdater.png"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("shotdater"), icon));
  // Every text from here on, the error box at start included, in the user's language.
  shotdater::UseLanguage(shotdater::WindowLanguage(shotdater::SettingsPath()));
  return shotdater::RunGuarded(
      [] {
        shotdater::TformMain formMain;
        const shotdater::StopSignalNotifier stop([&formMain] { formMain.StopRequest(); });
        formMain.show();
        QApplication::exec();
      },
      [](const std::string& message) { shotdater::TformMain::ShowErrorBox(nullptr, message); });
}
