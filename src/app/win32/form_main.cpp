// The main window on Windows: creation and layout, the window's messages, drops and close.

#include "app/win32/form_main.h"
#include "platform/format_settings.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>

#include "app/run_guarded.h"
#include "app/win32/design_font.h"
#include "app/win32/log_window.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/stop.h"
#include "base/texts.h"
#include "platform/local_time.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

constexpr wchar_t kClassName[] = L"TformMain";
// The check box's square and the space before its caption, at 96 dpi, plus the focus frame.
constexpr int kCheckRoom = 13 + 4 + 2;

constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// What Windows needs of each control beyond the design: its class, styles and identifier.
// Identifiers stay clear of IDOK and IDCANCEL, which the keyboard navigation sends for Enter
// and Esc.
struct ControlClass {
  Control control;
  HWND TformMain::*member;
  int id;
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

constexpr int kIdExit = 100;
// The log's menu.
constexpr int kIdCopy = 200;
constexpr int kIdSelectAll = 201;
constexpr int kIdSaveLog = 202;
constexpr DWORD kCheckBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

constexpr std::array<ControlClass, kDesign.size()> kControls = {{
    {Control::kExit, &TformMain::btnExit, kIdExit, L"BUTTON",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {Control::kStatus, &TformMain::status, 101, win32::TLogWindow::kClassName,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE},
    {Control::kSubDir, &TformMain::checkSubDir, 102, L"BUTTON", kCheckBox, 0},
    {Control::kRaw, &TformMain::checkCR2, 103, L"BUTTON", kCheckBox, 0},
    {Control::kBackup, &TformMain::checkBackup, 104, L"BUTTON", kCheckBox, 0},
    {Control::kJpg, &TformMain::checkJPG, 105, L"BUTTON", kCheckBox, 0},
    {Control::kMovie, &TformMain::checkMovie, 106, L"BUTTON", kCheckBox, 0},
}};

const ControlClass& ClassOf(Control control) {
  return kControls[static_cast<std::size_t>(control)];
}

// The width a check box needs to show its square and its whole caption in its font.
int CheckBoxWidth(HWND box, HFONT font, int dpi) {
  std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  const int length = GetWindowTextW(box, caption.data(), static_cast<int>(caption.size()));
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32W(dc, caption.c_str(), length, &size);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  return size.cx + win32::Scale(kCheckRoom, dpi);
}

ATOM RegisterWindowClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc);
}

}  // namespace

TformMain::TformMain(std::string settingsPath) : MainForm(std::move(settingsPath)) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  static const ATOM windowClass = RegisterWindowClass(instance, &TformMain::WindowProc);
  if (windowClass == 0 || !win32::TLogWindow::Register(instance)) {
    throw Exception(MessageText(Message::kCannotCreateWindow));
  }

  const int dpi = win32::ScreenDpi();
  RECT frame = {0, 0, win32::Scale(kClientWidth, dpi), win32::Scale(kClientHeight, dpi)};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  // Created hidden at the place Windows chooses; FormCreate may move it, the caller shows it.
  if (CreateWindowExW(kExStyle, kClassName, L"", kStyle, CW_USEDEFAULT, 0, frame.right - frame.left,
                      frame.bottom - frame.top, nullptr, nullptr, instance, this) == nullptr) {
    handle_ = nullptr;
    throw Exception(MessageText(Message::kCannotCreateWindow));
  }
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  try {
    font_ = win32::CreateDesignFont(dpi);
    CreateControls();
    FormCreate();
  } catch (...) {
    // The half-made window goes without reaching this object again, and without asking the
    // program to end, which would close the error box that is about to tell why at once.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
    if (font_ != nullptr) DeleteObject(font_);
    throw;
  }
}

TformMain::~TformMain() {
  if (taskbar_ != nullptr) taskbar_->Release();
  if (handle_ != nullptr) DestroyWindow(handle_);
  if (font_ != nullptr) DeleteObject(font_);
}

void TformMain::CreateControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const int dpi = win32::ScreenDpi();
  const DesignScale scale = [dpi](int pixels) { return win32::Scale(pixels, dpi); };
  // Created in tab order, which is the order the keyboard moves in.
  for (const Control control : TabOrder()) {
    const ControlDesign& design = DesignOf(control);
    const ControlClass& c = ClassOf(control);
    const DesignRect& r = design.rect;
    HWND window =
        CreateWindowExW(c.exStyle, c.className, win32::DisplayText(DesignText(control)).c_str(),
                        c.style, scale(r.left), scale(r.top), scale(r.Right()) - scale(r.left),
                        scale(r.Bottom()) - scale(r.top), handle_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    if (window == nullptr) throw Exception(MessageText(Message::kCannotCreateWindow));
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    this->*c.member = window;
    // The design's widths assume a narrower font than Japanese captions get at this height.
    if (design.kind == ControlKind::kCheckBox) {
      const int width = FittedWidth(control, CheckBoxWidth(window, font_, dpi), scale);
      SetWindowPos(window, nullptr, 0, 0, width, scale(r.Bottom()) - scale(r.top),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

HWND TformMain::Window(Control control) const {
  return this->*ClassOf(control).member;
}

LRESULT CALLBACK TformMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TformMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TformMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // An exception must not travel through the system's frames: it is shown like the framework
  // shows one that leaves an event handler, and the message loop goes on.
  try {
    return form->HandleMessage(message, wParam, lParam);
  } catch (...) {
    ShowErrorBox(window, ErrorBoxText());
  }
  return 0;
}

LRESULT TformMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DROPFILES:
      WMDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdExit && HIWORD(wParam) == BN_CLICKED) {
        if (btnExitClick()) SendMessageW(handle_, WM_CLOSE, 0, 0);
      } else if (LOWORD(wParam) == kIdCopy) {
        Log().CopySelection();
      } else if (LOWORD(wParam) == kIdSelectAll) {
        Log().SelectAll();
      } else if (LOWORD(wParam) == kIdSaveLog) {
        SaveLogClick();
      }
      return 0;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) == status) {
        ShowLogMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      break;
    case WM_CLOSE:
      if (FormClose()) DestroyWindow(handle_);
      return 0;
    case WM_ENDSESSION:
      // The session ends: the program goes without writing its settings, a running batch
      // first stopping at its next safe point.
      if (wParam != FALSE) {
        RequestStop(0);
        StopRequest();
      }
      return 0;
    case WM_DESTROY:
      SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
      handle_ = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_SETCURSOR:
      if (ScreenCursor() == crHourGlass) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(handle_, focus)) focus_ = focus;
      } else if (HIWORD(wParam) == 0) {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_SETTINGCHANGE:
      // The user changed the regional settings or the time zone: the log's dates follow them
      // from now on.
      ResetTimeZoneCache();
      SetFormatSettings(LoadFormatSettings());
      break;
    case WM_TIMECHANGE:
      ResetTimeZoneCache();
      break;
    default:
      if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        SetFormatSettings(LoadFormatSettings());
        return 0;
      }
      break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

void TformMain::RestoreFocus() {
  if (focus_ == nullptr || !IsWindowEnabled(focus_)) {
    focus_ = GetNextDlgTabItem(handle_, nullptr, FALSE);
  }
  if (focus_ != nullptr) SetFocus(focus_);
}

void TformMain::ShowLogMenu(POINT at) {
  if (at.x == -1 && at.y == -1) {
    // From the keyboard (Shift+F10, the menu key): at the log's top-left corner.
    at = {0, 0};
    ClientToScreen(status, &at);
  }
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  const auto add = [menu](UINT flags, int id, Message text) {
    AppendMenuW(menu, MF_STRING | flags, static_cast<UINT_PTR>(id),
                win32::DisplayText(MessageText(text)).c_str());
  };
  add(Log().HasSelection() ? 0 : MF_GRAYED, kIdCopy, Message::kMenuCopy);
  add(Log().Store().Lines() == 0 ? MF_GRAYED : 0, kIdSelectAll, Message::kMenuSelectAll);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(0, kIdSaveLog, Message::kMenuSaveLog);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, handle_,
                 nullptr);
  DestroyMenu(menu);
}

bool TformMain::TranslateDialogMessage(MSG& message) {
  if (handle_ == nullptr) return false;
  // Ctrl+S saves the log, wherever the focus is in the window.
  if (message.message == WM_KEYDOWN && message.wParam == 'S' && GetKeyState(VK_CONTROL) < 0 &&
      GetKeyState(VK_MENU) >= 0 && (message.hwnd == handle_ || IsChild(handle_, message.hwnd))) {
    SaveLogClick();
    return true;
  }
  return ::IsDialogMessageW(handle_, &message) != 0;
}

void TformMain::WMDropFiles(HDROP drop) {
  // The drop is released exactly once, however the batch ends.
  struct Release {
    HDROP drop;
    ~Release() { DragFinish(drop); }
  } release{drop};

  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  paths.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    // Each path whole: its length first, then the path with room for its terminating zero.
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    const UINT copied = DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(std::min(copied, length));
    paths.push_back(win32::ToUtf8(path));
  }
  DropFiles(paths);
}

void TformMain::EndProgram() {
  if (handle_ != nullptr) DestroyWindow(handle_);
}

void TformMain::ShowError(const std::string& message) {
  ShowErrorBox(handle_, message);
}

void TformMain::ShowErrorBox(HWND owner, const std::string& message) {
  MessageBoxW(owner, win32::DisplayText(message).c_str(),
              win32::DisplayText(kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace shotdater
