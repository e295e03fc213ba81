#pragma once
// The main window on Windows: plain Win32 controls laid out as designed, drops from the shell,
// the busy state, and the settings file on create and close.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "batch/batch.h"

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

  // The shell's drop: fetches every dropped path whole, hands the list to the batch and
  // releases the drop.
  void WMDropFiles(HDROP drop);

  // MainForm
  void SetCaption(const std::string& caption) override;
  int Left() const override;
  int Top() const override;
  void SetLeft(int left) override;
  void SetTop(int top) override;
  void SetChecked(Option option, bool checked) override;
  void AcceptDrops() override;

  // Host
  bool IsChecked(Option option) const override;
  void SetControlEnabled(BusyControl control, bool enabled) override;
  TCursor ScreenCursor() const override;
  void SetScreenCursor(TCursor cursor) override;
  void ClearLog() override;
  void AppendLine(LineKind kind, const std::string& line) override;
  void Repaint() override;
  void ProcessMessages() override;
  void ShowWarning(const std::string& text, const std::string& caption) override;

  // Hands a message to the window's keyboard navigation (Tab, arrows, Space) first; true when
  // it was taken there. Every message loop of the program calls it.
  bool IsDialogMessage(MSG& message);

  // The standard error box: the message, the application title, an error icon and OK.
  static void ShowError(HWND owner, const std::string& message);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void FormClose();
  void btnExitClick();
  void ApplyCursor();
  void FlushLog();
  void RestoreFocus();
  HWND OptionBox(Option option) const;
  HWND BusyBox(BusyControl control) const;

  std::string settingsPath_;
  Batch batch_;
  HWND handle_ = nullptr;
  HFONT font_ = nullptr;
  TCursor cursor_ = crDefault;
  // Log lines not yet shown; the memo takes them at most every few dozen milliseconds.
  std::wstring pendingLines_;
  std::size_t pendingCount_ = 0;
  bool logEmpty_ = true;
  std::optional<std::chrono::steady_clock::time_point> lastRepaint_;
  // The control that had the focus when the window was last deactivated.
  HWND focus_ = nullptr;
  // The control that had the focus when the busy state disabled it; it gets it back after.
  HWND busyFocus_ = nullptr;
  // A close during a batch has written the settings; the window goes when the batch ends.
  bool closeAfterBatch_ = false;
  UINT taskbarCreated_ = 0;
};

}  // namespace shotdater
