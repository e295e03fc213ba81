// The main window on Windows as the shared window drives it: the frame's position (kept within
// reach on a screen), the option boxes and the busy state, the cursor, the log, the message
// pump.

#include "app/win32/form_main.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "app/win32/design_font.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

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

// Each screen's work area: the screen less the taskbar and the desktop's docked bars.
std::vector<ScreenRect> WorkAreas() {
  std::vector<ScreenRect> areas;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info)) {
          const RECT& work = info.rcWork;
          reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back(
              {work.left, work.top, work.right, work.bottom});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&areas));
  return areas;
}

}  // namespace

void TformMain::ShowBusyOnTaskbar(bool busy) {
  if (!askedForTaskbar_) {
    askedForTaskbar_ = true;
    // The window's thread joins COM once for the program's life; the taskbar's button is asked
    // for at the first batch, when the shell has long shown it.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(joined) || joined == RPC_E_CHANGED_MODE) {
      void* list = nullptr;
      if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_ITaskbarList3, &list))) {
        taskbar_ = static_cast<ITaskbarList3*>(list);
        if (FAILED(taskbar_->HrInit())) {
          taskbar_->Release();
          taskbar_ = nullptr;
        }
      }
    }
  }
  // How far a batch is cannot be told before its folders are walked: the button shows that
  // work goes on.
  if (taskbar_ != nullptr && handle_ != nullptr) {
    taskbar_->SetProgressState(handle_, busy ? TBPF_INDETERMINATE : TBPF_NOPROGRESS);
  }
}

void TformMain::SetText(Control control, const std::string& text) {
  SetWindowTextW(Window(control), win32::DisplayText(text).c_str());
}

std::optional<std::string> TformMain::AskSaveLogPath() {
  std::wstring file(32768, L'\0');
  const std::wstring suggested = L"shotdater-log.txt";
  std::copy(suggested.begin(), suggested.end(), file.begin());
  // The filter: its text and its pattern, each ended by a zero, and one more at the end.
  std::wstring filter = win32::DisplayText(MessageText(Message::kSaveLogFilter));
  filter += L'\0';
  filter += L"*.txt";
  filter += L'\0';
  const std::wstring title = win32::DisplayText(MessageText(Message::kSaveLogTitle));
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = handle_;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = L"txt";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  file.resize(wcslen(file.c_str()));
  return win32::ToUtf8(file);
}

std::string TformMain::LogText() const {
  return Log().Store().Text("\r\n");
}

void TformMain::SetCaption(const std::string& caption) {
  SetWindowTextW(handle_, win32::DisplayText(caption).c_str());
}

ScreenPoint TformMain::FramePosition() const {
  const RECT frame = FrameRect(handle_);
  return {frame.left, frame.top};
}

void TformMain::RestorePosition(const SavedPosition& saved) {
  // The window exists and Windows has placed it: an axis not set keeps that place.
  if (!saved.AnySet()) return;
  RECT frame = {};
  GetWindowRect(handle_, &frame);
  POINT client = {0, 0};
  ClientToScreen(handle_, &client);
  const FrameSize size = {frame.right - frame.left, frame.bottom - frame.top, client.y - frame.top};
  const ScreenPoint place = ReachablePosition(WorkAreas(), saved.Over(FramePosition()), size);
  SetWindowPos(handle_, nullptr, place.x, place.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TformMain::Checked(Control box) const {
  return SendMessageW(Window(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TformMain::SetChecked(Control box, bool checked) {
  SendMessageW(Window(box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TformMain::AcceptDrops() {
  DragAcceptFiles(handle_, TRUE);
}

void TformMain::SetEnabled(Control control, bool enabled) {
  HWND window = Window(control);
  if (!enabled && GetFocus() == window) {
    // A disabled control loses the focus to nowhere; the log, which stays usable, takes it.
    busyFocus_ = window;
    SetFocus(status);
  }
  EnableWindow(window, enabled ? TRUE : FALSE);
  if (enabled && window == busyFocus_) {
    if (GetFocus() == status) SetFocus(window);
    busyFocus_ = nullptr;
  }
}

void TformMain::ShowCursor(TCursor) {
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

void TformMain::ClearLogText() {
  Log().Clear();
}

void TformMain::AppendLogText(const std::vector<std::string>& lines) {
  Log().Append(lines);
}

bool TformMain::LogAtEnd() const {
  return Log().AtEnd();
}

void TformMain::ScrollLogToEnd() {
  Log().ScrollToEnd();
}

void TformMain::PaintNow() {
  if (handle_ != nullptr) RedrawWindow(handle_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TformMain::ProcessMessages() {
  if (!pumpGate_.Due()) return;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Not this loop's to act on: put it back for the program's own loop, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (!TranslateDialogMessage(message)) {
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
