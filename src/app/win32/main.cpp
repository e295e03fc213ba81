// Shotdater's window on Windows. The program reads no command line: files come by drag and drop.

#include <windows.h>

#include <commctrl.h>

#include <clocale>
#include <exception>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "app/win32/form_main.h"
#include "platform/datetime.h"

namespace {

std::unique_ptr<shotdater::TformMain> formMain;

void Run(int show) {
  // The manifest asks for the themed controls; they come with this library loaded.
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Dates in the log follow the user's regional settings; extension case follows the locale.
  std::setlocale(LC_ALL, "");
  shotdater::SetFormatSettings(shotdater::LoadFormatSettings());

  formMain = std::make_unique<shotdater::TformMain>();
  ShowWindow(formMain->Handle(), show);
  UpdateWindow(formMain->Handle());
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!formMain->IsDialogMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  try {
    Run(show);
  } catch (const std::exception& error) {
    shotdater::TformMain::ShowError(nullptr, error.what());
  } catch (...) {
    shotdater::TformMain::ShowError(nullptr, std::string());
  }
  formMain.reset();
  return 0;
}
