// One drop onto the real Windows window, as a whole program for bench/window-drop.sh to time
// against shotdater-cli.exe: the window is created and shown as Shotdater.exe does it, the
// folders are dropped as the shell drops them, and a close follows the batch, so the program ends
// when the batch is over and its last line has been painted.
//
//   shotdater-window-drop [--no-backup] [--samples] FOLDER...
//
// --samples prints, every 50 ms of the batch, the seconds since the drop and the
// lines in the log, so the rate at the end of a long drop can be set against that at its start.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/win32/form_main.h"
#include "app/win32/shell_drop.h"
#include "platform/win32/wide_string.h"

namespace {

struct Sample {
  double seconds;
  LRESULT lines;
};

LARGE_INTEGER dropTime;
HWND logWindow = nullptr;
std::vector<Sample> samples;

double SecondsSinceDrop() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart - dropTime.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

void CALLBACK TakeSample(HWND, UINT, UINT_PTR, DWORD) {
  samples.push_back({SecondsSinceDrop(), SendMessageW(logWindow, EM_GETLINECOUNT, 0, 0)});
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  bool backup = true;
  bool sampling = false;
  std::vector<std::string> folders;
  for (int i = 1; i < count; ++i) {
    const std::wstring argument = arguments[i];
    if (argument == L"--no-backup") {
      backup = false;
    } else if (argument == L"--samples") {
      sampling = true;
    } else {
      folders.push_back(shotdater::win32::ToUtf8(argument));
    }
  }
  LocalFree(arguments);
  if (folders.empty()) {
    std::fprintf(stderr, "usage: shotdater-window-drop [--no-backup] [--samples] FOLDER...\n");
    return 2;
  }

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring settings = std::wstring(temp) + L"shotdater-window-drop.ini";
  DeleteFileW(settings.c_str());

  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  shotdater::TformMain form(shotdater::win32::ToUtf8(settings));
  SendMessageW(form.checkBackup, BM_SETCHECK, backup ? BST_CHECKED : BST_UNCHECKED, 0);
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  UpdateWindow(form.Handle());
  logWindow = form.status;

  QueryPerformanceCounter(&dropTime);
  PostMessageW(form.Handle(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(shotdater::test::MakeDrop(folders)), 0);
  if (sampling) SetTimer(nullptr, 0, 50, &TakeSample);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!form.TranslateDialogMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // The batch runs inside the drop's message: once that returns, the close follows (a close
    // during the batch would stop it).
    if (message.message == WM_DROPFILES) PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
  }
  const double total = SecondsSinceDrop();
  for (const Sample& sample : samples)
    std::printf("%.3f %ld\n", sample.seconds, long(sample.lines));
  std::fprintf(stderr, "drop to end: %.3f s\n", total);
  DeleteFileW(settings.c_str());
  return 0;
}
