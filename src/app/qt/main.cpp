// Shotdater's window on Linux. The program reads no command line: files come by drag and drop.

#include <QApplication>
#include <QIcon>
#include <exception>

#include "app/main_form.h"
#include "app/qt/form_main.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(shotdater::kApplicationTitle));
  // Lets desktops match the window to shotdater.desktop and its icon.
  QApplication::setDesktopFileName(QStringLiteral("shotdater"));
  QIcon icon(QStringLiteral(":/shotdater/shotdater.png"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("shotdater"), icon));
  try {
    shotdater::TformMain formMain;
    formMain.show();
    QApplication::exec();
  } catch (const std::exception& error) {
    shotdater::TformMain::ShowError(nullptr, QString::fromUtf8(error.what()));
  } catch (...) {
    shotdater::TformMain::ShowError(nullptr, QString());
  }
  return 0;
}
