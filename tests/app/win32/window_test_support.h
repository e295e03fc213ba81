#pragma once
// What the Windows window's tests share: texts of windows, a message pump like the program's,
// drops as the shell makes them, a probe that runs during a batch, the answering of message
// boxes, and a fixture with a settings folder of its own.

#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/win32/form_main.h"
#include "app/win32/shell_drop.h"
#include "base/format.h"
#include "platform/win32/wide_string.h"
#include "support/scoped_env.h"
#include "support/system_files.h"
#include "support/temp_folder.h"

namespace shotdater::test {

inline std::string Text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
  return win32::ToUtf8(text);
}

inline std::vector<std::string> Lines(HWND edit) {
  std::vector<std::string> lines;
  const std::string text = Text(edit);
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Runs every pending message as the program's loop does and returns when none is left; true
// when the program asked to end.
inline bool Pump(TformMain& form) {
  bool quit = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      continue;
    }
    if (!form.TranslateDialogMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return quit;
}

// A hidden window that runs a function when its message comes: posted behind a drop, it runs
// from within the batch's pause for pending messages and sees the window busy.
class Probe {
 public:
  explicit Probe(std::function<void()> run) : run_(std::move(run)) {
    static const ATOM kClass = [] {
      WNDCLASSW wc = {};
      wc.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_APP) {
          (*reinterpret_cast<std::function<void()>*>(GetWindowLongPtrW(window, GWLP_USERDATA)))();
          return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
      };
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"ShotdaterTestProbe";
      return RegisterClassW(&wc);
    }();
    window_ = CreateWindowExW(0, MAKEINTATOM(kClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run_));
  }
  ~Probe() { DestroyWindow(window_); }
  void Post() const { PostMessageW(window_, WM_APP, 0, 0); }

 private:
  std::function<void()> run_;
  HWND window_ = nullptr;
};

// What a message box showed before the answerer closed it with OK.
struct ShownBox {
  std::string title;
  std::string text;
  bool errorIcon = false;
  HWND owner = nullptr;
  int count = 0;
};

// Answers, from a thread of its own, the message boxes that the test's thread shows while it
// is blocked in them, as a user would.
class BoxAnswerer {
 public:
  BoxAnswerer() : ui_(GetCurrentThreadId()), thread_([this] { Answer(); }) {}
  ~BoxAnswerer() { Finish(); }
  ShownBox Finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  void Answer() {
    while (!stop_) {
      HWND box = nullptr;
      EnumThreadWindows(
          ui_,
          [](HWND window, LPARAM found) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&box));
      if (box != nullptr && std::find(answered_.begin(), answered_.end(), box) == answered_.end()) {
        answered_.push_back(box);
        Read(box);
      }
      Sleep(10);
    }
  }
  void Read(HWND box) {
    seen_.title = Text(box);
    seen_.owner = GetWindow(box, GW_OWNER);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[16] = {};
      GetClassNameW(child, name, 16);
      if (_wcsicmp(name, L"Static") != 0) continue;
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        seen_.errorIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_ERROR);
      } else if (GetWindowTextLengthW(child) > 0) {
        seen_.text = Text(child);
      }
    }
    ++seen_.count;
    SendMessageW(box, WM_COMMAND, IDOK, 0);
  }

  DWORD ui_;
  std::atomic<bool> stop_{false};
  ShownBox seen_;
  std::vector<HWND> answered_;
  std::thread thread_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFormatSettings(TFormatSettings{}); }
  void TearDown() override {
    // Leaves no end request behind for the next test's window.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  std::string SettingsFile() const { return settings_ / "Shotdater.ini"; }

  static bool Idle(const TformMain& form) {
    for (HWND control : {form.btnExit, form.checkSubDir, form.checkJPG, form.checkCR2,
                         form.checkBackup, form.checkMovie}) {
      if (!IsWindowEnabled(control)) return false;
    }
    return form.ScreenCursor() == crDefault;
  }

  static void SetCheck(HWND box, bool checked) {
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  static bool Checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

  static RECT ClientRectOf(HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  TempFolder settings_;
  TempFolder photos_;
  test::ScopedTimeZone tz_{"Europe/Berlin"};
};

}  // namespace shotdater::test
