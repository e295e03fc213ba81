// The main window on Windows: creation and layout, the window's messages, drops and close.

#include "app/win32/form_main.h"

#include <shellapi.h>

#include <algorithm>
#include <array>
#include <exception>

#include "app/win32/design_font.h"
#include "platform/datetime.h"
#include "platform/exception.h"
#include "platform/win32/wide_string.h"

namespace shotdater {

namespace {

constexpr wchar_t kClassName[] = L"TformMain";
// The design's client area, in pixels at 96 dpi.
constexpr int kClientWidth = 428;
constexpr int kClientHeight = 302;
// Room kept between a widened check box and its neighbour, and before the window's edge.
constexpr int kGap = 2;
constexpr int kMargin = 8;
// The check box's square and the space before its caption, at 96 dpi, plus the focus frame.
constexpr int kCheckRoom = 13 + 4 + 2;

constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// Control identifiers stay clear of IDOK and IDCANCEL, which the keyboard navigation sends for
// Enter and Esc.
enum ControlId : int { kIdExit = 100, kIdStatus, kIdSubDir, kIdCR2, kIdBackup, kIdJPG };

struct ControlDesign {
  HWND TformMain::*member;
  int id;
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
  int left, top, width, height;
  const wchar_t* caption;
};

constexpr DWORD kCheckBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// Created in tab order, which is the order the keyboard moves in.
constexpr std::array<ControlDesign, 6> kControls = {{
    {&TformMain::btnExit, kIdExit, L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
     8, 8, 41, 25, L"終了"},
    {&TformMain::checkSubDir, kIdSubDir, L"BUTTON", kCheckBox, 0, 64, 8, 121, 20,
     L"サブディレクトリも検索"},
    {&TformMain::checkBackup, kIdBackup, L"BUTTON", kCheckBox, 0, 64, 29, 121, 17,
     L"バックアップを作成する"},
    {&TformMain::checkJPG, kIdJPG, L"BUTTON", kCheckBox, 0, 207, 11, 155, 14,
     L"JPEGファイル(*.JPG)を変更"},
    {&TformMain::checkCR2, kIdCR2, L"BUTTON", kCheckBox, 0, 207, 29, 155, 17,
     L"RAWファイル(*.CR2)を変更"},
    {&TformMain::status, kIdStatus, L"EDIT",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
         ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
     WS_EX_CLIENTEDGE, 8, 55, 410, 239, L"status"},
}};

// A multi-line edit asks for every key, Tab included, which would keep the focus in the log;
// read-only, it leaves Tab to the window's keyboard navigation. And entering it by Tab selects
// nothing: the navigation would select the whole log, as in an entry field, copying all of its
// text to do so.
LRESULT CALLBACK LogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto inherited = reinterpret_cast<WNDPROC>(GetPropW(window, L"Shotdater.LogProc"));
  const LRESULT result = CallWindowProcW(inherited, window, message, wParam, lParam);
  if (message == WM_GETDLGCODE) return result & ~(DLGC_WANTALLKEYS | DLGC_HASSETSEL);
  if (message == WM_NCDESTROY) RemovePropW(window, L"Shotdater.LogProc");
  return result;
}

// The width a check box needs to show its whole caption in its font.
int CheckBoxWidth(HWND box, HFONT font, int dpi) {
  wchar_t caption[64] = {};
  const int length = GetWindowTextW(box, caption, 64);
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32W(dc, caption, length, &size);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  return size.cx + win32::Scale(kCheckRoom, dpi);
}

RECT ChildRect(HWND child) {
  RECT rect = {};
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// A box whose caption would be cut grows to the right, up to the given edge.
void FitCaption(HWND box, HFONT font, int dpi, int rightLimit) {
  const RECT rect = ChildRect(box);
  const int needed = CheckBoxWidth(box, font, dpi);
  if (needed <= rect.right - rect.left) return;
  const int width = std::min<int>(needed, rightLimit - rect.left);
  SetWindowPos(box, nullptr, 0, 0, width, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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

TformMain::TformMain(std::string settingsPath)
    : settingsPath_(std::move(settingsPath)), batch_(*this) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  static const ATOM windowClass = RegisterWindowClass(instance, &TformMain::WindowProc);
  if (windowClass == 0) throw Exception("ウィンドウを作成できません");

  const int dpi = win32::ScreenDpi();
  RECT frame = {0, 0, win32::Scale(kClientWidth, dpi), win32::Scale(kClientHeight, dpi)};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  // Created hidden at the place Windows chooses; FormCreate may move it, the caller shows it.
  if (CreateWindowExW(kExStyle, kClassName, L"", kStyle, CW_USEDEFAULT, 0, frame.right - frame.left,
                      frame.bottom - frame.top, nullptr, nullptr, instance, this) == nullptr) {
    handle_ = nullptr;
    throw Exception("ウィンドウを作成できません");
  }
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  try {
    font_ = win32::CreateDesignFont(dpi);
    CreateControls();
    shotdater::FormCreate(*this, settingsPath_);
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
  if (handle_ != nullptr) DestroyWindow(handle_);
  if (font_ != nullptr) DeleteObject(font_);
}

void TformMain::CreateControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const int dpi = win32::ScreenDpi();
  for (const ControlDesign& c : kControls) {
    HWND control = CreateWindowExW(
        c.exStyle, c.className, c.caption, c.style, win32::Scale(c.left, dpi),
        win32::Scale(c.top, dpi), win32::Scale(c.width, dpi), win32::Scale(c.height, dpi), handle_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    if (control == nullptr) throw Exception("ウィンドウを作成できません");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    this->*c.member = control;
  }
  // The log holds as much text as there is memory: the system's default stops at 32K.
  SendMessageW(status, EM_SETLIMITTEXT, 0, 0);
  SetPropW(status, L"Shotdater.LogProc",
           reinterpret_cast<HANDLE>(GetWindowLongPtrW(status, GWLP_WNDPROC)));
  SetWindowLongPtrW(status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LogProc));

  // The design's widths assume a narrower font than Japanese captions get at this height; a box
  // whose caption would be cut grows to the right, up to its neighbour.
  const int neighbour = ChildRect(checkJPG).left - win32::Scale(kGap, dpi);
  const int edge = win32::Scale(kClientWidth - kMargin, dpi);
  FitCaption(checkSubDir, font_, dpi, neighbour);
  FitCaption(checkBackup, font_, dpi, neighbour);
  FitCaption(checkJPG, font_, dpi, edge);
  FitCaption(checkCR2, font_, dpi, edge);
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
  } catch (const std::exception& error) {
    ShowError(window, error.what());
  } catch (...) {
    ShowError(window, std::string());
  }
  return 0;
}

LRESULT TformMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DROPFILES:
      WMDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdExit && HIWORD(wParam) == BN_CLICKED) btnExitClick();
      return 0;
    case WM_CLOSE:
      FormClose();
      return 0;
    case WM_DESTROY:
      SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
      handle_ = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_SETCURSOR:
      if (cursor_ == crHourGlass) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
      // Read-only, the log keeps the white of an edit box rather than the window's grey.
      if (reinterpret_cast<HWND>(lParam) == status) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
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
    case WM_WININICHANGE:
      // The user changed the regional settings: the log's dates follow them from now on.
      SetFormatSettings(LoadFormatSettings());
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

bool TformMain::IsDialogMessage(MSG& message) {
  if (handle_ == nullptr) return false;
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

  try {
    batch_.WMDropFiles(paths);
  } catch (const std::exception& error) {
    ShowError(handle_, error.what());
  } catch (...) {
    ShowError(handle_, std::string());
  }
  // A drop held while a batch runs comes back here before the batch has ended.
  if (batch_.IsRunning() || handle_ == nullptr) return;
  FlushLog();
  RedrawWindow(handle_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (closeAfterBatch_) {
    closeAfterBatch_ = false;
    DestroyWindow(handle_);
  }
}

void TformMain::btnExitClick() {
  SendMessageW(handle_, WM_CLOSE, 0, 0);
}

void TformMain::FormClose() {
  try {
    shotdater::FormClose(*this, settingsPath_);
  } catch (const std::exception& error) {
    // The settings were not written: the window stays, and a later close tries again.
    ShowError(handle_, error.what());
    return;
  }
  if (batch_.IsRunning()) {
    // The batch goes on to its end; then the window goes and the program ends.
    closeAfterBatch_ = true;
    return;
  }
  DestroyWindow(handle_);
}

void TformMain::ShowError(HWND owner, const std::string& message) {
  MessageBoxW(owner, win32::DisplayText(message).c_str(),
              win32::DisplayText(kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace shotdater
