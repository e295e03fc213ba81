// Shotdater's window on Windows. The program reads no command line: files come by drag and drop.

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>

#include "app/run_guarded.h"
#include "app/settings.h"
#include "app/win32/form_main.h"

namespace {

std::unique_ptr<shotdater::TformMain> formMain;

void Run(int show) {
  // The manifest asks for the themed controls; they come with this library loaded.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  formMain = std::make_unique<shotdater::TformMain>();
  ShowWindow(formMain->Handle(), show);
  UpdateWindow(formMain->Handle());
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!formMain->TranslateDialogMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  // Every text from here on, the error box at start included, in the user's language.
  shotdater::UseLanguage(shotdater::WindowLanguage(shotdater::SettingsPath()));
  const int status = shotdater::RunGuarded(
      [show] { Run(show); },
      [](const std::string& message) { shotdater::TformMain::ShowErrorBox(nullptr, message); });
  formMain.reset();
  return status;
}
