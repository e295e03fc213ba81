// The Windows window, driven through its messages as the shell and the user drive it: layout,
// the settings file on create and close, the regional settings. Runs under Wine with Japanese
// regional settings and an X display of its own.

#include "app/win32/form_main.h"
#include "platform/format_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/design.h"
#include "app/win32/design_font.h"
#include "app/win32/window_test_support.h"
#include "base/format.h"
#include "base/texts.h"
#include "platform/win32/wide_string.h"
#include "support/scoped_language.h"

namespace shotdater {
namespace {

using test::BoxAnswerer;
using test::Lines;
using test::MakeDrop;
using test::Probe;
using test::Pump;
using test::ReadText;
using test::ShownBox;
using test::Text;
using test::Wide;
using test::WindowTest;

// Windows scales the design to the screen. At 96 and at 144 dpi the widening rule leaves room for
// every check box's whole caption in either language, in the window's own font: one design for
// both languages.
TEST(DesignOnWindows, EveryCaptionFitsInBothLanguagesAt96And144Dpi) {
  HDC dc = GetDC(nullptr);
  for (const int dpi : {96, 144}) {
    HFONT font = win32::CreateDesignFont(dpi);
    HGDIOBJ old = SelectObject(dc, font);
    const DesignScale scale = [dpi](int pixels) { return win32::Scale(pixels, dpi); };
    for (const Language language : {Language::kJapanese, Language::kEnglish}) {
      for (const ControlDesign& design : kDesign) {
        if (design.kind != ControlKind::kCheckBox) continue;
        const std::wstring caption = win32::DisplayText(MessageText(*design.caption, language, {}));
        SCOPED_TRACE(testing::Message() << dpi << " dpi: " << win32::ToUtf8(caption));
        SIZE size = {};
        GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
        // What the window asks for (square, space, focus frame), and what must show uncut.
        const int width =
            FittedWidth(design.control, size.cx + win32::Scale(13 + 4 + 2, dpi), scale);
        EXPECT_GE(width, size.cx + win32::Scale(13 + 4, dpi));
      }
    }
    SelectObject(dc, old);
    DeleteObject(font);
  }
  ReleaseDC(nullptr, dc);
}

TEST_F(WindowTest, LayoutOfTheDesign) {
  // The design in either language: the same places and sizes, each caption whole.
  struct Captions {
    Language language;
    std::array<const char*, 6> captions;  // exit, then the boxes in the order of the design
  };
  const std::array<Captions, 2> kLanguages = {{
      {Language::kJapanese,
       {"終了", "サブディレクトリも検索", "RAWファイル(CR2,CR3,NEF,ARW…)を変更",
        "バックアップを作成する", "画像ファイル(JPEG,HEIF,PNG,TIFF…)を変更",
        "動画ファイル(*.MP4,*.MOV)を変更"}},
      {Language::kEnglish,
       {"Exit", "Search subfolders", "Change RAW files (CR2,CR3,NEF,ARW…)", "Make backups",
        "Change image files (JPEG,HEIF,PNG,TIFF…)", "Change movie files (*.MP4,*.MOV)"}},
  }};
  for (const Captions& language : kLanguages) {
    SCOPED_TRACE(std::string(NameOf(language.language)));
    const test::ScopedLanguage chosen(language.language);
    TformMain form(SettingsFile());
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    Pump(form);
    const int dpi = win32::ScreenDpi();
    const auto scale = [dpi](int pixels) { return win32::Scale(pixels, dpi); };

    EXPECT_EQ(Text(form.Handle()), "Shotdater for EOS Utility Version0.50");
    RECT client = {};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, scale(478));
    EXPECT_EQ(client.bottom, scale(320));
    const LONG_PTR style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    for (const LONG_PTR bit : {WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX}) {
      EXPECT_EQ(style & bit, bit) << std::hex << bit;
    }
    EXPECT_EQ(style & WS_THICKFRAME, 0) << "the frame is not to be dragged to resize";
    EXPECT_EQ(GetClassLongPtrW(form.Handle(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    EXPECT_NE(GetClassLongPtrW(form.Handle(), GCLP_HICON), 0) << "MAINICON";

    const auto font = reinterpret_cast<HFONT>(SendMessageW(form.btnExit, WM_GETFONT, 0, 0));
    LOGFONTW logFont = {};
    ASSERT_NE(GetObjectW(font, sizeof(logFont), &logFont), 0);
    EXPECT_EQ(logFont.lfHeight, -scale(11));
    EXPECT_TRUE(win32::DrawsJapanese(font)) << win32::ToUtf8(logFont.lfFaceName);

    struct Control {
      HWND window;
      const wchar_t* className;
      RECT design;  // left, top, right, bottom at 96 dpi
      const char* caption;
    };
    const std::array<Control, 7> kControls = {{
        {form.btnExit, L"Button", {8, 8, 49, 33}, language.captions[0]},
        {form.status, win32::TLogWindow::kClassName, {8, 73, 468, 312}, ""},
        {form.checkSubDir, L"Button", {64, 8, 185, 28}, language.captions[1]},
        {form.checkCR2, L"Button", {210, 29, 365, 46}, language.captions[2]},
        {form.checkBackup, L"Button", {64, 29, 185, 46}, language.captions[3]},
        {form.checkJPG, L"Button", {210, 11, 365, 25}, language.captions[4]},
        {form.checkMovie, L"Button", {210, 47, 365, 64}, language.captions[5]},
    }};
    HDC dc = GetDC(form.Handle());
    HGDIOBJ oldFont = SelectObject(dc, font);
    for (const Control& c : kControls) {
      SCOPED_TRACE(c.caption);
      wchar_t className[16] = {};
      GetClassNameW(c.window, className, 16);
      EXPECT_EQ(_wcsicmp(className, c.className), 0);
      EXPECT_EQ(GetParent(c.window), form.Handle());
      EXPECT_TRUE(IsWindowEnabled(c.window));
      EXPECT_EQ(Text(c.window), c.caption);
      const RECT actual = ClientRectOf(c.window);
      EXPECT_EQ(actual.left, scale(c.design.left));
      EXPECT_EQ(actual.top, scale(c.design.top));
      EXPECT_EQ(actual.bottom, scale(c.design.bottom));
      const LONG type = GetWindowLongW(c.window, GWL_STYLE) & BS_TYPEMASK;
      if (c.window != form.status && type == BS_AUTOCHECKBOX) {
        // A check box may be wider than designed, so that its caption is not cut: the square,
        // the space after it and the caption fit.
        EXPECT_GE(actual.right, scale(c.design.right));
        SIZE caption = {};
        const std::wstring wide = Wide(c.caption);
        GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &caption);
        EXPECT_GE(actual.right - actual.left, caption.cx + scale(13 + 4));
      } else {
        EXPECT_EQ(actual.right, scale(c.design.right));
        if (c.window == form.btnExit) {
          EXPECT_EQ(type, BS_PUSHBUTTON);
          SIZE caption = {};
          const std::wstring wide = Wide(c.caption);
          GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &caption);
          EXPECT_LE(caption.cx, actual.right - actual.left - scale(4)) << "the button's text";
        }
      }
      // Nothing overlaps, and everything lies inside the client area.
      RECT inside = {};
      EXPECT_TRUE(IntersectRect(&inside, &actual, &client) && EqualRect(&inside, &actual));
      for (const Control& other : kControls) {
        RECT overlap = {};
        const RECT otherRect = ClientRectOf(other.window);
        if (other.window != c.window) {
          EXPECT_FALSE(IntersectRect(&overlap, &actual, &otherRect)) << Text(other.window);
        }
      }
    }
    SelectObject(dc, oldFont);
    ReleaseDC(form.Handle(), dc);
  }

  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);

  // The log: empty when first shown, read-only, both scroll bars.
  const LONG logStyle = GetWindowLongW(form.status, GWL_STYLE);
  for (const LONG bit : {WS_VSCROLL, WS_HSCROLL}) {
    EXPECT_EQ(logStyle & bit, bit) << std::hex << bit;
  }
  EXPECT_EQ(Text(form.status), "");
  SendMessageW(form.status, WM_CHAR, L'x', 0);
  EXPECT_EQ(Text(form.status), "");
  // At the first start, with no settings file, every box is checked.
  for (HWND box :
       {form.checkSubDir, form.checkJPG, form.checkCR2, form.checkBackup, form.checkMovie}) {
    EXPECT_TRUE(Checked(box)) << Text(box);
  }
  EXPECT_TRUE(Idle(form));

  // Tab goes round in the order of the design, through the window's keyboard navigation;
  // entering the log selects none of it.
  SetWindowTextW(form.status, L"earlier line");
  SetForegroundWindow(form.Handle());
  SetFocus(form.btnExit);
  const std::array<HWND, 7> kTabOrder = {form.checkSubDir, form.checkBackup, form.checkJPG,
                                         form.checkCR2,    form.checkMovie,  form.status,
                                         form.btnExit};
  for (HWND next : kTabOrder) {
    MSG tab = {GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_TRUE(form.TranslateDialogMessage(tab));
    Pump(form);
    EXPECT_EQ(GetFocus(), next) << Text(next);
    if (next == form.status) {
      DWORD start = 0, end = 0;
      SendMessageW(form.status, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, end);
    }
  }
}

TEST_F(WindowTest, CloseWritesTheSettingsThatTheNextStartApplies) {
  ASSERT_EQ(GetFileAttributesW(Wide(SettingsFile()).c_str()), INVALID_FILE_ATTRIBUTES);
  {
    TformMain form(SettingsFile());
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    Pump(form);
    // Clicked as a user clicks them.
    SendMessageW(form.checkJPG, BM_CLICK, 0, 0);
    SendMessageW(form.checkBackup, BM_CLICK, 0, 0);
    SendMessageW(form.checkMovie, BM_CLICK, 0, 0);
    SetWindowPos(form.Handle(), nullptr, 120, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Closed from the taskbar while minimised: the place kept is the one it is restored to.
    ShowWindow(form.Handle(), SW_MINIMIZE);
    Pump(form);
    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Pump(form)) << "the program ends when its window closes";
    EXPECT_EQ(form.Handle(), nullptr);
  }
  EXPECT_EQ(ReadText(SettingsFile()),
            "[System]\r\nx=120\r\ny=45\r\nsub=1\r\ncr2=1\r\njpg=0\r\nbkup=0\r\nmov=0\r\n"
            "movlocal=0\r\n");

  TformMain again(SettingsFile());
  RECT frame = {};
  GetWindowRect(again.Handle(), &frame);
  EXPECT_EQ(frame.left, 120);
  EXPECT_EQ(frame.top, 45);
  EXPECT_TRUE(Checked(again.checkSubDir));
  EXPECT_FALSE(Checked(again.checkJPG));
  EXPECT_TRUE(Checked(again.checkCR2));
  EXPECT_FALSE(Checked(again.checkBackup));
  EXPECT_FALSE(Checked(again.checkMovie));
}

// A place saved on a monitor that is gone: the window opens whole on a screen's work area, and a
// close saves where it really is.
TEST_F(WindowTest, PositionOffEveryScreenOpensTheWindowOnAScreen) {
  for (const char* place : {"x=5000\r\ny=4000", "x=-30000\r\ny=-30000"}) {
    SCOPED_TRACE(place);
    settings_.Write("Shotdater.ini", std::string("[System]\r\n") + place + "\r\n");
    TformMain form(SettingsFile());
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    Pump(form);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    RECT frame = {};
    GetWindowRect(form.Handle(), &frame);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    HMONITOR on = MonitorFromRect(&frame, MONITOR_DEFAULTTONULL);
    ASSERT_NE(on, nullptr) << "the frame lies on no screen";
    ASSERT_TRUE(GetMonitorInfoW(on, &monitor));
    RECT inside = {};
    IntersectRect(&inside, &frame, &monitor.rcWork);
    EXPECT_TRUE(EqualRect(&inside, &frame))
        << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom;

    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Pump(form));
    const std::string saved = "[System]\r\nx=" + std::to_string(frame.left) +
                              "\r\ny=" + std::to_string(frame.top) + "\r\n";
    EXPECT_EQ(ReadText(SettingsFile()).substr(0, saved.size()), saved);
  }
}

TEST_F(WindowTest, RefusedWriteKeepsTheWindowOpen) {
  const std::string path = settings_.Write("Shotdater.ini", std::string("[System]\r\nx=1\r\n"));
  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));

  BoxAnswerer answerer;
  PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(Pump(form));
  const ShownBox box = answerer.Finish();
  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(box.title, "Shotdater");
  EXPECT_EQ(box.text, path + " に書き込めません");
  EXPECT_TRUE(box.errorIcon);
  EXPECT_EQ(box.owner, form.Handle());
  ASSERT_TRUE(IsWindow(form.Handle()));
  EXPECT_TRUE(IsWindowVisible(form.Handle()));
  EXPECT_EQ(ReadText(path), "[System]\r\nx=1\r\n");

  // A later close tries the whole write again.
  ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL));
  PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(Pump(form));
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_NE(ReadText(path).find("bkup=1"), std::string::npos);
}

// The log's dates follow the regional settings again when the user changes them, and when the
// shell starts anew.
TEST_F(WindowTest, RegionalSettingsAreReadAgainWhenTheSystemSaysSo) {
  TformMain form(SettingsFile());
  const TFormatSettings system = LoadFormatSettings();
  for (const UINT message : {UINT{WM_WININICHANGE}, RegisterWindowMessageW(L"TaskbarCreated")}) {
    SCOPED_TRACE(message);
    TFormatSettings other = system;
    other.dateSeparator = system.dateSeparator == "-" ? "." : "-";
    SetFormatSettings(other);
    SendMessageW(form.Handle(), message, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(FormatSettings().dateSeparator, system.dateSeparator);
    EXPECT_EQ(DateTimeToStr({2008, 10, 30, 17, 3, 40}),
              DateTimeToStr({2008, 10, 30, 17, 3, 40}, system));
  }
}

// A settings file that an editor saved as "Unicode" (UTF-16LE with its mark) is read, and
// closing writes it back in the same encoding, its other lines kept, so that the system's own
// reader still reads every key.
TEST_F(WindowTest, Utf16SettingsFileIsReadAndWrittenBackAsUtf16) {
  std::u16string text = u"; 設定 \U0001F4F7\r\n[System]\r\nx=130\r\ny=60\r\nsub=0\r\njpg=0\r\n";
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  settings_.Write("Shotdater.ini", bytes);
  {
    TformMain form(SettingsFile());
    RECT frame = {};
    GetWindowRect(form.Handle(), &frame);
    EXPECT_EQ(frame.left, 130);
    EXPECT_EQ(frame.top, 60);
    EXPECT_FALSE(Checked(form.checkSubDir));
    EXPECT_FALSE(Checked(form.checkJPG));
    EXPECT_TRUE(Checked(form.checkCR2));
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    Pump(form);
    SendMessageW(form.checkSubDir, BM_CLICK, 0, 0);
    SetWindowPos(form.Handle(), nullptr, 140, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Pump(form));
  }
  const std::string written = ReadText(SettingsFile());
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(written.substr(0, 2), "\xFF\xFE");
  // The comment line comes back unit for unit, the emoji's surrogate pair included.
  EXPECT_EQ(written.substr(0, bytes.find('[')), bytes.substr(0, bytes.find('[')));
  const std::wstring path = Wide(SettingsFile());
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
  const auto systemReads = [&](const wchar_t* key) {
    return static_cast<int>(GetPrivateProfileIntW(L"System", key, -7, path.c_str()));
  };
  EXPECT_EQ(systemReads(L"x"), 140);
  EXPECT_EQ(systemReads(L"y"), 70);
  EXPECT_EQ(systemReads(L"sub"), 1);
  EXPECT_EQ(systemReads(L"jpg"), 0);
  EXPECT_EQ(systemReads(L"cr2"), 1);
  EXPECT_EQ(systemReads(L"bkup"), 1);
}

}  // namespace
}  // namespace shotdater
