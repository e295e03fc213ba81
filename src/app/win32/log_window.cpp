// The window's log on Windows: the view over the store, its drawing, scrolling, selection and
// the edit box's messages.

#include "app/win32/log_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "app/win32/design_font.h"
#include "platform/win32/wide_string.h"

namespace shotdater::win32 {

namespace {

// The space between the frame and the text, as an edit box leaves it.
constexpr int kMargin = 2;

}  // namespace

bool TLogWindow::Register(HINSTANCE instance) {
  static const ATOM atom = [instance] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TLogWindow::Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc);
  }();
  return atom != 0;
}

TLogWindow* TLogWindow::Of(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wcscmp(name, kClassName) != 0) return nullptr;
  return reinterpret_cast<TLogWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK TLogWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TLogWindow(window)));
  }
  auto* view = reinterpret_cast<TLogWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete view;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return view->Handle(message, wParam, lParam);
}

std::wstring TLogWindow::LineText(std::size_t line) const {
  return line < store_.Lines() ? DisplayText(store_.Line(line)) : std::wstring();
}

std::wstring TLogWindow::Text(Spot from, Spot to) const {
  std::wstring text;
  for (std::size_t line = from.line; line <= to.line && line < store_.Lines(); ++line) {
    const std::wstring whole = LineText(line);
    const std::size_t start = line == from.line ? std::min(from.column, whole.size()) : 0;
    const std::size_t end = line == to.line ? std::min(to.column, whole.size()) : whole.size();
    if (end > start) text.append(whole, start, end - start);
    if (line != to.line) text += L"\r\n";
  }
  return text;
}

int TLogWindow::VisibleLines() const {
  RECT client = {};
  GetClientRect(window_, &client);
  return std::max(1, static_cast<int>(client.bottom) / lineHeight_);
}

std::size_t TLogWindow::TopMost() const {
  const auto page = static_cast<std::size_t>(VisibleLines());
  return store_.Lines() > page ? store_.Lines() - page : 0;
}

bool TLogWindow::AtEnd() const {
  return top_ >= TopMost();
}

void TLogWindow::ScrollToEnd() {
  ScrollTo(TopMost(), left_);
}

void TLogWindow::ScrollTo(std::size_t top, int left) {
  RECT client = {};
  GetClientRect(window_, &client);
  top = std::min(top, TopMost());
  left = std::clamp(left, 0, std::max(0, widest_ + 2 * kMargin - static_cast<int>(client.right)));
  if (top == top_ && left == left_) return;
  top_ = top;
  left_ = left;
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, FALSE);
}

void TLogWindow::UpdateScrollBars() {
  RECT client = {};
  GetClientRect(window_, &client);
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMax = static_cast<int>(std::max<std::size_t>(store_.Lines(), 1) - 1);
  info.nPage = static_cast<UINT>(VisibleLines());
  info.nPos = static_cast<int>(top_);
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
  info.nMax = widest_ + 2 * kMargin - 1;
  info.nPage = static_cast<UINT>(std::max<LONG>(client.right, 0));
  info.nPos = left_;
  SetScrollInfo(window_, SB_HORZ, &info, TRUE);
}

void TLogWindow::SetFont(HFONT font) {
  font_ = font;
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  lineHeight_ = std::max<int>(1, metrics.tmHeight);
  charWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
  GetCharWidth32W(dc, 0, 127, asciiAdvance_.data());
  widestAdvance_ = *std::max_element(asciiAdvance_.begin(), asciiAdvance_.end());
  widest_ = 0;
  for (std::size_t line = 0; line < store_.Lines(); ++line) NoteWidth(store_.Line(line), dc);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  top_ = std::min(top_, TopMost());
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, FALSE);
}

void TLogWindow::NoteWidth(std::string_view line, HDC dc) {
  int width = 0;
  bool ascii = true;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128) {
      ascii = false;
      break;
    }
    width += asciiAdvance_[byte];
  }
  if (ascii) {
    widest_ = std::max(widest_, width);
    return;
  }
  // No character is wider than twice the widest ASCII one (a full-width one): a line that
  // cannot pass the widest is not measured.
  if (static_cast<int>(line.size()) * 2 * widestAdvance_ <= widest_) return;
  const std::wstring text = DisplayText(line);
  SIZE size = {};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  widest_ = std::max<int>(widest_, size.cx);
}

void TLogWindow::Clear() {
  store_.Clear();
  top_ = 0;
  left_ = 0;
  widest_ = 0;
  anchor_ = cursor_ = {};
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, FALSE);
}

void TLogWindow::Append(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const std::size_t before = store_.Lines();
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
  for (const std::string& line : lines) {
    store_.Append(line);
    NoteWidth(line, dc);
  }
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  UpdateScrollBars();
  // Only lines that land in the view need drawing; the scroll bars have drawn themselves.
  if (before < top_ + static_cast<std::size_t>(VisibleLines()) + 1) {
    InvalidateRect(window_, nullptr, FALSE);
  }
}

void TLogWindow::SelectAll() {
  anchor_ = {};
  cursor_ =
      store_.Lines() == 0 ? Spot{} : Spot{store_.Lines() - 1, LineText(store_.Lines() - 1).size()};
  InvalidateRect(window_, nullptr, FALSE);
}

void TLogWindow::CopySelection() const {
  if (!HasSelection()) return;
  const std::wstring text = Text(std::min(anchor_, cursor_), std::max(anchor_, cursor_));
  if (!OpenClipboard(window_)) return;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes); memory != nullptr) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

TLogWindow::Spot TLogWindow::SpotAt(int x, int y) const {
  if (store_.Lines() == 0) return {};
  const long long row = y < 0 ? -1 : y / lineHeight_;
  if (row < 0 && top_ == 0) return {};
  const std::size_t line = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<long long>(static_cast<long long>(top_) + row, 0)),
      store_.Lines() - 1);
  const std::wstring text = LineText(line);
  const int at = x + left_ - kMargin;
  if (at <= 0 || text.empty()) return {line, 0};
  // The character boundary nearest to the point.
  std::vector<int> ends(text.size());
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
  SIZE size = {};
  GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(),
                        &size);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  int previous = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (at < (previous + ends[i] + 1) / 2) return {line, i};
    previous = ends[i];
  }
  return {line, text.size()};
}

TLogWindow::Spot TLogWindow::SpotOf(std::size_t offset) const {
  for (std::size_t line = 0; line < store_.Lines(); ++line) {
    const std::size_t length = LineText(line).size();
    if (offset <= length || line + 1 == store_.Lines()) return {line, std::min(offset, length)};
    offset -= length + 2;
  }
  return {};
}

std::size_t TLogWindow::OffsetOf(Spot spot) const {
  std::size_t offset = 0;
  for (std::size_t line = 0; line < spot.line && line < store_.Lines(); ++line) {
    offset += LineText(line).size() + 2;
  }
  return offset + spot.column;
}

void TLogWindow::Paint() {
  PAINTSTRUCT paint = {};
  HDC dc = BeginPaint(window_, &paint);
  RECT client = {};
  GetClientRect(window_, &client);
  HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(SYSTEM_FONT));
  const bool focused = GetFocus() == window_;
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF back = GetSysColor(COLOR_WINDOW);
  const COLORREF selectedText = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  const COLORREF selectedBack = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  const Spot from = std::min(anchor_, cursor_);
  const Spot to = std::max(anchor_, cursor_);
  const int x = kMargin - left_;
  int y = 0;
  for (std::size_t line = top_; y < client.bottom; ++line, y += lineHeight_) {
    RECT row = {0, y, client.right, y + lineHeight_};
    if (row.bottom <= paint.rcPaint.top || row.top >= paint.rcPaint.bottom) continue;
    const std::wstring shown = LineText(line);
    const int length = static_cast<int>(shown.size());
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &row, shown.c_str(), UINT(length), nullptr);
    if (line >= store_.Lines() || line < from.line || line > to.line || from == to) continue;
    // The selected part drawn again over the line, clipped to it, in the selection's colours;
    // a selected line break shows as a space after the line.
    const int start = line == from.line ? int(std::min<std::size_t>(from.column, length)) : 0;
    const int end = line == to.line ? int(std::min<std::size_t>(to.column, length)) : length;
    SIZE before = {};
    SIZE upTo = {};
    GetTextExtentPoint32W(dc, shown.c_str(), start, &before);
    GetTextExtentPoint32W(dc, shown.c_str(), end, &upTo);
    RECT part = {x + before.cx, y, x + upTo.cx + (line != to.line ? charWidth_ : 0),
                 y + lineHeight_};
    if (part.right <= part.left) continue;
    SetTextColor(dc, selectedText);
    SetBkColor(dc, selectedBack);
    ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &part, shown.c_str(), UINT(length), nullptr);
  }
  SelectObject(dc, old);
  EndPaint(window_, &paint);
}

void TLogWindow::Scroll(int bar, WORD request) {
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(window_, bar, &info);
  const bool vertical = bar == SB_VERT;
  const int step = vertical ? 1 : charWidth_;
  const int page = vertical ? VisibleLines() : std::max<int>(static_cast<int>(info.nPage), 1);
  long long at = vertical ? static_cast<long long>(top_) : left_;
  switch (request) {
    case SB_LINEUP:
      at -= step;
      break;
    case SB_LINEDOWN:
      at += step;
      break;
    case SB_PAGEUP:
      at -= page;
      break;
    case SB_PAGEDOWN:
      at += page;
      break;
    case SB_TOP:
      at = 0;
      break;
    case SB_BOTTOM:
      at = info.nMax;
      break;
    default:
      return;
  }
  at = std::max<long long>(at, 0);
  if (vertical) {
    ScrollTo(static_cast<std::size_t>(at), left_);
  } else {
    ScrollTo(top_, static_cast<int>(std::min<long long>(at, info.nMax)));
  }
}

void TLogWindow::Key(WPARAM key) {
  const bool control = GetKeyState(VK_CONTROL) < 0;
  switch (key) {
    case VK_UP:
      return Scroll(SB_VERT, SB_LINEUP);
    case VK_DOWN:
      return Scroll(SB_VERT, SB_LINEDOWN);
    case VK_PRIOR:
      return Scroll(SB_VERT, SB_PAGEUP);
    case VK_NEXT:
      return Scroll(SB_VERT, SB_PAGEDOWN);
    case VK_LEFT:
      return Scroll(SB_HORZ, SB_LINEUP);
    case VK_RIGHT:
      return Scroll(SB_HORZ, SB_LINEDOWN);
    case VK_HOME:
      return ScrollTo(control ? 0 : top_, 0);
    case VK_END:
      if (control) ScrollToEnd();
      return;
    case 'A':
      if (control) SelectAll();
      return;
    case 'C':
    case VK_INSERT:
      if (control) CopySelection();
      return;
    default:
      return;
  }
}

LRESULT TLogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      top_ = std::min(top_, TopMost());
      UpdateScrollBars();
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
      const WORD request = LOWORD(wParam);
      if (request == SB_THUMBTRACK || request == SB_THUMBPOSITION) {
        // The message's position has 16 bits; while the user drags the box, the bar's own has
        // all of them.
        int at = HIWORD(wParam);
        if (request == SB_THUMBTRACK || tracking_) {
          SCROLLINFO info = {};
          info.cbSize = sizeof(info);
          info.fMask = SIF_TRACKPOS;
          GetScrollInfo(window_, bar, &info);
          at = info.nTrackPos;
        }
        tracking_ = request == SB_THUMBTRACK;
        if (bar == SB_VERT) {
          ScrollTo(static_cast<std::size_t>(std::max(at, 0)), left_);
        } else {
          ScrollTo(top_, at);
        }
        return 0;
      }
      Scroll(bar, LOWORD(wParam));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      UINT perNotch = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
      wheel_ += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = wheel_ / WHEEL_DELTA;
      wheel_ -= notches * WHEEL_DELTA;
      const long long by = perNotch == WHEEL_PAGESCROLL
                               ? -static_cast<long long>(notches) * VisibleLines()
                               : -static_cast<long long>(notches) * perNotch;
      ScrollTo(static_cast<std::size_t>(std::max<long long>(static_cast<long long>(top_) + by, 0)),
               left_);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(window_);
      SetCapture(window_);
      selecting_ = true;
      cursor_ = SpotAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if ((wParam & MK_SHIFT) == 0) anchor_ = cursor_;
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDBLCLK: {
      // The whole line: a name, a folder or a time, as it is meant to be copied.
      const Spot at = SpotAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      anchor_ = {at.line, 0};
      cursor_ = {at.line, LineText(at.line).size()};
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!selecting_) return 0;
      const int y = GET_Y_LPARAM(lParam);
      RECT client = {};
      GetClientRect(window_, &client);
      // Dragging past the top or the bottom scrolls on.
      if (y < 0) Scroll(SB_VERT, SB_LINEUP);
      if (y > client.bottom) Scroll(SB_VERT, SB_LINEDOWN);
      cursor_ = SpotAt(GET_X_LPARAM(lParam), std::min<int>(y, client.bottom - 1));
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      selecting_ = false;
      if (message == WM_LBUTTONUP && GetCapture() == window_) ReleaseCapture();
      return 0;
    case WM_KEYDOWN:
      Key(wParam);
      return 0;
    case WM_GETDLGCODE:
      // Arrows scroll the log; Tab and Enter stay with the window's keyboard navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_CONTEXTMENU:
      // The window's own menu, in its language and with the log's save.
      return SendMessageW(GetParent(window_), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window_),
                          lParam);
    case WM_COPY:
      CopySelection();
      return 0;
    case WM_SETTEXT: {
      Clear();
      const std::wstring text = lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      if (text.empty()) return TRUE;
      std::vector<std::string> lines;
      for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L"\r\n", start), text.size());
        lines.push_back(ToUtf8(text.substr(start, end - start)));
        start = end + 2;
      }
      Append(lines);
      return TRUE;
    }
    case WM_GETTEXTLENGTH: {
      const std::size_t lines = store_.Lines();
      return lines == 0 ? 0
                        : static_cast<LRESULT>(OffsetOf({lines - 1, LineText(lines - 1).size()}));
    }
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      const std::wstring text =
          store_.Lines() == 0 ? std::wstring()
                              : Text({}, {store_.Lines() - 1, LineText(store_.Lines() - 1).size()});
      const std::size_t copied = std::min<std::size_t>(text.size(), wParam - 1);
      auto* out = reinterpret_cast<wchar_t*>(lParam);
      std::copy_n(text.begin(), copied, out);
      out[copied] = L'\0';
      return static_cast<LRESULT>(copied);
    }
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(std::max<std::size_t>(store_.Lines(), 1));
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(top_);
    case EM_LINESCROLL:
      ScrollTo(
          static_cast<std::size_t>(std::max<long long>(static_cast<long long>(top_) + lParam, 0)),
          left_ + static_cast<int>(wParam) * charWidth_);
      return TRUE;
    case EM_SETSEL: {
      const auto start = static_cast<long long>(static_cast<int>(wParam));
      const auto end = static_cast<long long>(static_cast<int>(lParam));
      if (start < 0) {
        anchor_ = cursor_;
      } else if (end < 0) {
        SelectAll();
      } else {
        anchor_ = SpotOf(static_cast<std::size_t>(start));
        cursor_ = SpotOf(static_cast<std::size_t>(end));
      }
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    }
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(OffsetOf(std::min(anchor_, cursor_)));
      const auto end = static_cast<DWORD>(OffsetOf(std::max(anchor_, cursor_)));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace shotdater::win32
