// The main window on Windows as the batch and the create and close handlers see it: option
// boxes, position, the busy state, the log, repaints and the message pump.

#include "app/win32/form_main.h"

#include <shellapi.h>

#include "app/win32/design_font.h"

namespace shotdater {

namespace {

// Repaints that come faster than this are merged with the next one.
constexpr std::chrono::milliseconds kRepaintInterval{50};

// The window's frame in screen pixels; for a minimised or maximised window, the frame it has
// when restored, so that a close from the taskbar keeps a place the window can come back to.
RECT FrameRect(HWND window) {
  RECT rect = {};
  if (!IsIconic(window) && !IsZoomed(window)) {
    GetWindowRect(window, &rect);
    return rect;
  }
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  GetWindowPlacement(window, &placement);
  rect = placement.rcNormalPosition;
  // The restored place counts from the work area (the screen less the taskbar).
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
    OffsetRect(&rect, monitor.rcWork.left - monitor.rcMonitor.left,
               monitor.rcWork.top - monitor.rcMonitor.top);
  }
  return rect;
}

}  // namespace

void TformMain::SetCaption(const std::string& caption) {
  SetWindowTextW(handle_, win32::DisplayText(caption).c_str());
}

int TformMain::Left() const {
  return FrameRect(handle_).left;
}

int TformMain::Top() const {
  return FrameRect(handle_).top;
}

void TformMain::SetLeft(int left) {
  RECT rect = {};
  GetWindowRect(handle_, &rect);
  SetWindowPos(handle_, nullptr, left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TformMain::SetTop(int top) {
  RECT rect = {};
  GetWindowRect(handle_, &rect);
  SetWindowPos(handle_, nullptr, rect.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TformMain::OptionBox(Option option) const {
  switch (option) {
    case Option::kSubDir:
      return checkSubDir;
    case Option::kJpg:
      return checkJPG;
    case Option::kCr2:
      return checkCR2;
    case Option::kBackup:
      return checkBackup;
  }
  return checkSubDir;
}

HWND TformMain::BusyBox(BusyControl control) const {
  switch (control) {
    case BusyControl::kExit:
      return btnExit;
    case BusyControl::kSubDir:
      return checkSubDir;
    case BusyControl::kJpg:
      return checkJPG;
    case BusyControl::kCr2:
      return checkCR2;
    case BusyControl::kBackup:
      return checkBackup;
  }
  return btnExit;
}

void TformMain::SetChecked(Option option, bool checked) {
  SendMessageW(OptionBox(option), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TformMain::IsChecked(Option option) const {
  return SendMessageW(OptionBox(option), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TformMain::AcceptDrops() {
  DragAcceptFiles(handle_, TRUE);
}

void TformMain::SetControlEnabled(BusyControl control, bool enabled) {
  HWND box = BusyBox(control);
  if (!enabled && GetFocus() == box) {
    // A disabled control loses the focus to nowhere; the log, which stays usable, takes it.
    busyFocus_ = box;
    SetFocus(status);
  }
  EnableWindow(box, enabled ? TRUE : FALSE);
  if (enabled && box == busyFocus_) {
    if (GetFocus() == status) SetFocus(box);
    busyFocus_ = nullptr;
  }
}

TCursor TformMain::ScreenCursor() const {
  return cursor_;
}

void TformMain::SetScreenCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  ApplyCursor();
}

void TformMain::ApplyCursor() {
  // The system asks for the cursor again only when the mouse moves; ask on its behalf, so that
  // the hourglass shows (and goes) at once where the mouse rests.
  POINT point = {};
  if (!GetCursorPos(&point)) return;
  HWND under = WindowFromPoint(point);
  if (under == nullptr || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) return;
  const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

void TformMain::ClearLog() {
  pendingLines_.clear();
  pendingCount_ = 0;
  SetWindowTextW(status, L"");
  logEmpty_ = true;
  lastRepaint_.reset();
}

void TformMain::AppendLine(LineKind, const std::string& line) {
  if (pendingCount_ > 0) pendingLines_ += L"\r\n";
  pendingLines_ += win32::DisplayText(line);
  ++pendingCount_;
}

void TformMain::FlushLog() {
  if (pendingCount_ == 0) return;
  // One replacement at the end for all the lines that came since the last: appending line by
  // line makes the edit lay out its text again for each.
  if (!logEmpty_) pendingLines_.insert(0, L"\r\n");
  const LRESULT end = GetWindowTextLengthW(status);
  SendMessageW(status, EM_SETSEL, end, end);
  SendMessageW(status, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(pendingLines_.c_str()));
  SendMessageW(status, EM_SCROLLCARET, 0, 0);
  pendingLines_.clear();
  pendingCount_ = 0;
  logEmpty_ = false;
}

void TformMain::Repaint() {
  // Thousands of files a second need no repaint each: one every few dozen milliseconds keeps
  // the log moving, and the end of the batch shows the rest.
  const auto now = std::chrono::steady_clock::now();
  if (lastRepaint_ && now - *lastRepaint_ < kRepaintInterval) return;
  FlushLog();
  RedrawWindow(handle_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Counted from the end of this repaint: where a repaint is slow, the batch still gets the
  // time between two of them for its files.
  lastRepaint_ = std::chrono::steady_clock::now();
}

void TformMain::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Not this loop's to act on: put it back for the program's own loop, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (!IsDialogMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void TformMain::ShowWarning(const std::string& text, const std::string& caption) {
  MessageBoxW(handle_, win32::DisplayText(text).c_str(), win32::DisplayText(caption).c_str(),
              MB_OK | MB_ICONERROR);
}

}  // namespace shotdater
