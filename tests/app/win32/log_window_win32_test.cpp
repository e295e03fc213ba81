// The Windows window's log as a user handles it: scrolling by keys and wheel, selecting by mouse
// and keys, and copying what is selected.

#include <array>
#include <string>
#include <vector>

#include "app/win32/window_test_support.h"

namespace shotdater::test {
namespace {

// Holds Ctrl down (or not) in the thread's keyboard state, as the view reads it, for its life.
class HeldControl {
 public:
  explicit HeldControl(bool down) {
    GetKeyboardState(saved_.data());
    std::array<BYTE, 256> state = saved_;
    state[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(state.data());
  }
  ~HeldControl() { SetKeyboardState(saved_.data()); }

 private:
  std::array<BYTE, 256> saved_{};
};

void Key(HWND window, WPARAM key, bool control = false) {
  HeldControl held(control);
  SendMessageW(window, WM_KEYDOWN, key, 1);
}

std::string Clipboard(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return "(no clipboard)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    text = win32::ToUtf8(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

void SetClipboard(HWND owner, const std::string& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  const std::wstring wide = Wide(text);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  std::copy_n(wide.c_str(), wide.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

std::pair<DWORD, DWORD> Selection(HWND log) {
  DWORD start = 0, end = 0;
  SendMessageW(log, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

int LineHeight(HWND log) {
  HDC dc = GetDC(log);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(log, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(log, dc);
  return metrics.tmHeight;
}

class LogWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form_ = std::make_unique<TformMain>(SettingsFile());
    ShowWindow(form_->Handle(), SW_SHOWNORMAL);
    Pump(*form_);
    log_ = form_->status;
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) lines.push_back("写真 " + std::to_string(i) + " IMG.JPG");
    form_->AppendLogText(lines);
  }
  LRESULT First() const { return SendMessageW(log_, EM_GETFIRSTVISIBLELINE, 0, 0); }
  int Page() const {
    RECT client = {};
    GetClientRect(log_, &client);
    return client.bottom / LineHeight(log_);
  }

  std::unique_ptr<TformMain> form_;
  HWND log_ = nullptr;
};

TEST_F(LogWindowTest, KeysAndTheWheelScrollTheLog) {
  ASSERT_EQ(First(), 0);
  const int page = Page();
  ASSERT_GT(page, 3);
  struct Case {
    const char* what;
    WPARAM key;
    bool control;
    LRESULT first;
  };
  const std::array<Case, 8> kCases = {{
      {"Page Down", VK_NEXT, false, page},
      {"Down", VK_DOWN, false, page + 1},
      {"Up", VK_UP, false, page},
      {"Page Up", VK_PRIOR, false, 0},
      {"Up at the top", VK_UP, false, 0},
      {"Ctrl+End", VK_END, true, 200 - page},
      {"Page Down at the end", VK_NEXT, false, 200 - page},
      {"Ctrl+Home", VK_HOME, true, 0},
  }};
  for (const Case& c : kCases) {
    Key(log_, c.key, c.control);
    EXPECT_EQ(First(), c.first) << c.what;
  }
  Key(log_, VK_END, true);
  EXPECT_TRUE(form_->LogAtEnd());

  UINT perNotch = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  ASSERT_LT(perNotch, 100u);
  SendMessageW(log_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(First(), LRESULT(200 - page - perNotch));
  EXPECT_FALSE(form_->LogAtEnd());
  // Half a notch twice is one notch.
  SendMessageW(log_, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA / 2)), 0);
  EXPECT_EQ(First(), LRESULT(200 - page - perNotch));
  SendMessageW(log_, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA / 2)), 0);
  EXPECT_TRUE(form_->LogAtEnd());

  // Sideways: a long line gives the view a width to scroll; Home goes back to its left edge.
  form_->AppendLogText({std::string(300, 'x')});
  Key(log_, VK_RIGHT);
  Key(log_, VK_RIGHT);
  EXPECT_GT(GetScrollPos(log_, SB_HORZ), 0);
  Key(log_, VK_HOME);
  EXPECT_EQ(GetScrollPos(log_, SB_HORZ), 0);
}

TEST_F(LogWindowTest, TheMouseSelectsAndCopyTakesTheSelection) {
  const int height = LineHeight(log_);
  SetClipboard(form_->Handle(), "before");
  // Nothing selected: copy leaves the clipboard alone.
  Key(log_, 'C', true);
  EXPECT_EQ(Clipboard(form_->Handle()), "before");

  // From the start of the first line to the end of the third, past its right end.
  SendMessageW(log_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, height / 2));
  SendMessageW(log_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2000, 2 * height + height / 2));
  SendMessageW(log_, WM_LBUTTONUP, 0, MAKELPARAM(2000, 2 * height + height / 2));
  EXPECT_EQ(GetFocus(), log_);
  const std::wstring third = Wide("写真 2 IMG.JPG");
  const DWORD lengths = DWORD(Wide("写真 0 IMG.JPG").size() + Wide("写真 1 IMG.JPG").size() + 4);
  EXPECT_EQ(Selection(log_), std::make_pair(DWORD{0}, DWORD(lengths + third.size())));
  Key(log_, 'C', true);
  EXPECT_EQ(Clipboard(form_->Handle()), "写真 0 IMG.JPG\r\n写真 1 IMG.JPG\r\n写真 2 IMG.JPG");

  // Moving the mouse without its button changes nothing.
  SendMessageW(log_, WM_MOUSEMOVE, 0, MAKELPARAM(0, 4 * height));
  EXPECT_EQ(Selection(log_), std::make_pair(DWORD{0}, DWORD(lengths + third.size())));

  // A double click takes its whole line; WM_COPY (the menu's copy) copies it.
  SendMessageW(log_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, height + height / 2));
  SendMessageW(log_, WM_COPY, 0, 0);
  EXPECT_EQ(Clipboard(form_->Handle()), "写真 1 IMG.JPG");

  // Ctrl+A, then Ctrl+C: every line, as the saved log has them, less the last line break.
  Key(log_, 'A', true);
  Key(log_, 'C', true);
  std::string all = form_->LogText();
  all.resize(all.size() - 2);
  EXPECT_EQ(Clipboard(form_->Handle()), all);
  EXPECT_EQ(Selection(log_).second, DWORD(Wide(all).size()));

  // A click without a drag leaves nothing selected.
  SendMessageW(log_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, height / 2));
  SendMessageW(log_, WM_LBUTTONUP, 0, MAKELPARAM(5, height / 2));
  const auto [start, end] = Selection(log_);
  EXPECT_EQ(start, end);
}

}  // namespace
}  // namespace shotdater::test
