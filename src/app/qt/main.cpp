// Shotdater's window on Linux. Files come by drag and drop; the command line holds only --help
// and --version (and Qt's own options).

#include <QApplication>
#include <QIcon>
#include <iostream>

#include "app/qt/form_main.h"
#include "app/qt/qt_texts.h"
#include "app/qt/stop_signal_notifier.h"
#include "app/run_guarded.h"
#include "app/settings.h"
#include "base/texts.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they work without a display too.
  if (const std::optional<int> status = shotdater::AnswerCommandLine(
          std::vector<std::string>(argv + 1, argv + argc), std::cout)) {
    return *status;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(shotdater::kApplicationTitle));
  // Lets desktops match the window to shotdater.desktop and its icon.
  QApplication::setDesktopFileName(QStringLiteral("shotdater"));
  QIcon icon(QStringLiteral(":/shotdater/shotdater.png"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("shotdater"), icon));
  // Every text from here on, the error box at start included, in the user's language.
  shotdater::UseLanguage(shotdater::WindowLanguage(shotdater::SettingsPath()));
  const std::unique_ptr<QTranslator> qtTexts =
      shotdater::InstallQtTranslations(shotdater::TextLanguage());
  return shotdater::RunGuarded(
      [] {
        shotdater::TformMain formMain;
        const shotdater::StopSignalNotifier stop([&formMain] { formMain.StopRequest(); });
        formMain.show();
        QApplication::exec();
      },
      [](const std::string& message) { shotdater::TformMain::ShowErrorBox(nullptr, message); });
}
