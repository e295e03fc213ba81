#pragma once
// The main window on Windows: the shared main window in plain Win32 controls, scaled to the
// screen, with drops from the shell and the end of the session.

#include <windows.h>
// After windows.h.
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/settings.h"
#include "app/win32/log_window.h"

namespace shotdater {

class TformMain : public MainForm {
 public:
  // Creates the window, hidden, with its controls, and runs FormCreate with the settings file
  // at settingsPath. Throws Exception when the system refuses the window.
  explicit TformMain(std::string settingsPath = SettingsPath());
  ~TformMain() override;
  TformMain(const TformMain&) = delete;
  TformMain& operator=(const TformMain&) = delete;

  HWND Handle() const { return handle_; }

  // The controls, in the order of the design.
  HWND btnExit = nullptr;
  HWND status = nullptr;
  HWND checkSubDir = nullptr;
  HWND checkCR2 = nullptr;
  HWND checkBackup = nullptr;
  HWND checkJPG = nullptr;
  HWND checkMovie = nullptr;

  // The shell's drop: fetches every dropped path whole, hands the list to the batch and
  // releases the drop.
  void WMDropFiles(HDROP drop);

  // Hands a message to the window's keyboard navigation (Tab, arrows, Space) first; true when
  // it was taken there. Every message loop of the program calls it.
  bool TranslateDialogMessage(MSG& message);

  // The standard error box: the message, the application title, an error icon and OK.
  static void ShowErrorBox(HWND owner, const std::string& message);

  // MainForm
  void SetCaption(const std::string& caption) override;
  ScreenPoint FramePosition() const override;
  void RestorePosition(const SavedPosition& saved) override;
  bool Checked(Control box) const override;
  void SetChecked(Control box, bool checked) override;
  void SetEnabled(Control control, bool enabled) override;
  void ShowCursor(TCursor cursor) override;
  void AcceptDrops() override;
  void ShowError(const std::string& message) override;
  void EndProgram() override;
  void ProcessMessages() override;
  void ShowWarning(const std::string& text, const std::string& caption) override;
  void SetText(Control control, const std::string& text) override;
  void ShowBusyOnTaskbar(bool busy) override;
  std::optional<std::string> AskSaveLogPath() override;
  std::string LogText() const override;

  // LogFace
  void ClearLogText() override;
  void AppendLogText(const std::vector<std::string>& lines) override;
  bool LogAtEnd() const override;
  void ScrollLogToEnd() override;
  void PaintNow() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND Window(Control control) const;
  win32::TLogWindow& Log() const { return *win32::TLogWindow::Of(status); }
  void RestoreFocus();
  // The log's menu at a point of the screen (-1, -1: under the log's caret, from the keyboard).
  void ShowLogMenu(POINT at);

  HWND handle_ = nullptr;
  HFONT font_ = nullptr;
  // The control that had the focus when the window was last deactivated.
  HWND focus_ = nullptr;
  // The control that had the focus when the busy state disabled it; it gets it back after.
  HWND busyFocus_ = nullptr;
  UINT taskbarCreated_ = 0;
  // The taskbar's button, asked for once; none where the shell has no such service.
  ITaskbarList3* taskbar_ = nullptr;
  bool askedForTaskbar_ = false;
  PumpGate pumpGate_;
};

}  // namespace shotdater
