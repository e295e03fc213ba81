// The Windows window, driven through its messages as the shell and the user drive it: layout,
// the settings file on create and close, drops with Japanese names, the warning. Runs under
// Wine with Japanese regional settings and an X display of its own.

#include "app/win32/form_main.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/fake_log_face.h"
#include "app/log_view.h"
#include "app/startup.h"
#include "app/win32/design_font.h"
#include "cli.h"
#include "platform/datetime.h"
#include "platform/stop.h"
#include "platform/win32/wide_string.h"
#include "support/file_times.h"
#include "support/photo_fixtures.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace shotdater {
namespace {

using test::TempFolder;

std::wstring Wide(const std::string& utf8) {
  std::wstring wide;
  EXPECT_TRUE(win32::ToWide(utf8, wide)) << utf8;
  return wide;
}

std::string Text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
  return win32::ToUtf8(text);
}

std::vector<std::string> Lines(HWND edit) {
  std::vector<std::string> lines;
  const std::string text = Text(edit);
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ReadText(const std::string& path) {
  const test::Bytes bytes = test::ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

// Runs every pending message as the program's loop does and returns when none is left; true
// when the program asked to end.
bool Pump(TformMain& form) {
  bool quit = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      continue;
    }
    if (!form.IsDialogMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return quit;
}

// A drop as the shell makes it: a DROPFILES block in global memory with the paths in UTF-16,
// each ended by a zero, the list by one more.
HDROP MakeDrop(const std::vector<std::string>& paths) {
  std::wstring list;
  for (const std::string& path : paths) list += Wide(path) + L'\0';
  list += L'\0';
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = {200, 150};
  drop->fWide = TRUE;
  std::copy(list.begin(), list.end(),
            reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES)));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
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
struct Box {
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
  Box Finish() {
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
  Box seen_;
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
    for (HWND control :
         {form.btnExit, form.checkSubDir, form.checkJPG, form.checkCR2, form.checkBackup}) {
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

TEST_F(WindowTest, LayoutOfTheDesign) {
  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  const int dpi = win32::ScreenDpi();
  const auto scale = [dpi](int pixels) { return win32::Scale(pixels, dpi); };

  EXPECT_EQ(Text(form.Handle()), "Shotdater for EOS Utility Version0.50");
  RECT client = {};
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, scale(428));
  EXPECT_EQ(client.bottom, scale(302));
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
  const std::array<Control, 6> kControls = {{
      {form.btnExit, L"Button", {8, 8, 49, 33}, "終了"},
      {form.status, L"Edit", {8, 55, 418, 294}, ""},
      {form.checkSubDir, L"Button", {64, 8, 185, 28}, "サブディレクトリも検索"},
      {form.checkCR2, L"Button", {207, 29, 362, 46}, "RAWファイル(*.CR2)を変更"},
      {form.checkBackup, L"Button", {64, 29, 185, 46}, "バックアップを作成する"},
      {form.checkJPG, L"Button", {207, 11, 362, 25}, "JPEGファイル(*.JPG)を変更"},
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

  // The log: empty when first shown, read-only, multi-line without wrap, both scroll bars.
  const LONG logStyle = GetWindowLongW(form.status, GWL_STYLE);
  for (const LONG bit : {ES_MULTILINE, ES_READONLY, ES_AUTOHSCROLL, WS_VSCROLL, WS_HSCROLL}) {
    EXPECT_EQ(logStyle & bit, bit) << std::hex << bit;
  }
  // At the first start, with no settings file, all four boxes are checked.
  for (HWND box : {form.checkSubDir, form.checkJPG, form.checkCR2, form.checkBackup}) {
    EXPECT_TRUE(Checked(box)) << Text(box);
  }
  EXPECT_TRUE(Idle(form));

  // Tab goes round in the order of the design, through the window's keyboard navigation;
  // entering the log selects none of it.
  SetWindowTextW(form.status, L"earlier line");
  SetForegroundWindow(form.Handle());
  SetFocus(form.btnExit);
  const std::array<HWND, 6> kTabOrder = {form.checkSubDir, form.checkBackup, form.checkJPG,
                                         form.checkCR2,    form.status,      form.btnExit};
  for (HWND next : kTabOrder) {
    MSG tab = {GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_TRUE(form.IsDialogMessage(tab));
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
    SetWindowPos(form.Handle(), nullptr, 120, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Closed from the taskbar while minimised: the place kept is the one it is restored to.
    ShowWindow(form.Handle(), SW_MINIMIZE);
    Pump(form);
    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Pump(form)) << "the program ends when its window closes";
    EXPECT_EQ(form.Handle(), nullptr);
  }
  EXPECT_EQ(ReadText(SettingsFile()),
            "[System]\r\nx=120\r\ny=45\r\nsub=1\r\ncr2=1\r\njpg=0\r\nbkup=0\r\n");

  TformMain again(SettingsFile());
  RECT frame = {};
  GetWindowRect(again.Handle(), &frame);
  EXPECT_EQ(frame.left, 120);
  EXPECT_EQ(frame.top, 45);
  EXPECT_TRUE(Checked(again.checkSubDir));
  EXPECT_FALSE(Checked(again.checkJPG));
  EXPECT_TRUE(Checked(again.checkCR2));
  EXPECT_FALSE(Checked(again.checkBackup));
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
  const Box box = answerer.Finish();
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

// A folder whose name ends in 表 (its second byte in code page 932 is that of "\"), holding a
// subfolder of the same kind, and names that code page 932 cannot hold.
TEST_F(WindowTest, DropOfJapaneseNamesRunsABatchAndLeavesTheBusyState) {
  const std::string winter =
      photos_.Write("写真表/IMG_0001.JPG", test::MakeJpeg("2008:10:30 17:03:40"));
  const std::string summer =
      photos_.Write("写真表/表/夏\xF0\x9F\x93\xB7.jpeg", test::MakeJpeg("2009:07:01 12:00:00"));
  const std::string raw = photos_.Write("写真表/表/raw.CR2", test::MakeCr2("2009:01:02 03:04:05"));
  photos_.Write("写真表/notes.txt", std::string("no photo"));
  const std::string korean = photos_.Write("한국.JPG", test::MakeJpeg("2010:05:06 07:08:10"));

  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  SetCheck(form.checkBackup, false);
  SetCheck(form.checkJPG, true);
  SetCheck(form.checkCR2, true);

  bool busySeen = false;
  Probe probe([&] { busySeen = !Idle(form) && form.ScreenCursor() == crHourGlass; });
  const HDROP drop = MakeDrop({photos_ / "写真表", korean});
  PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  probe.Post();
  EXPECT_FALSE(Pump(form));

  EXPECT_TRUE(busySeen) << "the busy state, seen from a message run during the batch";
  EXPECT_TRUE(Idle(form));
  EXPECT_TRUE(IsWindowEnabled(form.status));
  EXPECT_EQ(GlobalSize(drop), 0u) << "the drop is released";

  const std::vector<std::string> lines = Lines(form.status);
  const auto at = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const auto absent = static_cast<std::ptrdiff_t>(lines.size());
  const std::string inner = photos_ / "写真表\\表\\を検索";
  const std::string outer = photos_ / "写真表\\を検索";
  std::string log;
  for (const std::string& line : lines) log += line + "\n";
  SCOPED_TRACE(log);
  // The subfolder first, then the dropped folder, then the dropped file.
  EXPECT_LT(at(inner), at(outer));
  EXPECT_LT(at(outer), at("한국.JPG"));
  EXPECT_LT(at("夏\xF0\x9F\x93\xB7.jpeg"), at(outer));
  EXPECT_LT(at("raw.CR2"), at(outer));
  EXPECT_LT(at(outer), absent);
  EXPECT_LT(at("IMG_0001.JPG"), absent);
  EXPECT_EQ(at("notes.txt"), absent);
  // After the name, the old and the new time.
  const std::ptrdiff_t name = at("夏\xF0\x9F\x93\xB7.jpeg");
  ASSERT_LT(name + 1, absent);
  EXPECT_TRUE(lines[std::size_t(name) + 1].ends_with(" -> 2009/07/01 12:00:00"));

  EXPECT_EQ(test::MtimeUtc(winter), test::LocalToUtc(2008, 10, 30, 17, 3, 40));
  EXPECT_EQ(test::MtimeUtc(summer), test::LocalToUtc(2009, 7, 1, 12, 0, 0));
  EXPECT_EQ(test::MtimeUtc(raw), test::LocalToUtc(2009, 1, 2, 3, 4, 4));
  EXPECT_EQ(test::MtimeUtc(korean), test::LocalToUtc(2010, 5, 6, 7, 8, 10));
}

TEST_F(WindowTest, BothKindsOffWarnsAndLeavesTheLog) {
  const std::string photo = photos_.Write("表.JPG", test::MakeJpeg());
  const std::int64_t before = test::MtimeUtc(photo);
  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  SetCheck(form.checkJPG, false);
  SetCheck(form.checkCR2, false);
  SetWindowTextW(form.status, L"earlier line");

  BoxAnswerer answerer;
  const HDROP drop = MakeDrop({photos_.Path()});
  PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  EXPECT_FALSE(Pump(form));
  const Box box = answerer.Finish();
  EXPECT_EQ(box.count, 1);
  EXPECT_EQ(box.title, "変換エラー");
  EXPECT_EQ(box.text, "変換する種類を選択してください");
  EXPECT_TRUE(box.errorIcon);
  EXPECT_EQ(box.owner, form.Handle());
  EXPECT_EQ(GlobalSize(drop), 0u) << "the drop is released after the warning";
  EXPECT_EQ(Text(form.status), "earlier line");
  EXPECT_TRUE(Idle(form));
  EXPECT_EQ(test::MtimeUtc(photo), before);
}

TEST_F(WindowTest, CloseDuringABatchWritesAtOnceAndEndsAfterTheBatch) {
  constexpr int kFiles = 20;
  std::vector<std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    files.push_back(photos_.Write("IMG_" + std::to_string(100 + i) + ".JPG",
                                  test::MakeJpeg("2008:10:30 17:03:40")));
  }
  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  SetCheck(form.checkBackup, false);

  // The close request waits in the queue behind the drop, so it arrives during the batch.
  bool writtenDuringBatch = false;
  bool visibleDuringBatch = false;
  Probe probe([&] {
    writtenDuringBatch =
        !Idle(form) && GetFileAttributesW(Wide(SettingsFile()).c_str()) != INVALID_FILE_ATTRIBUTES;
    visibleDuringBatch = form.Handle() != nullptr && IsWindowVisible(form.Handle());
  });
  PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({photos_.Path()})),
               0);
  PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
  probe.Post();
  EXPECT_TRUE(Pump(form)) << "the program ends once the batch has ended";
  EXPECT_TRUE(writtenDuringBatch);
  EXPECT_TRUE(visibleDuringBatch);
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_NE(ReadText(SettingsFile()).find("bkup=0"), std::string::npos);
  for (const std::string& file : files) {
    EXPECT_EQ(test::MtimeUtc(file), test::LocalToUtc(2008, 10, 30, 17, 3, 40)) << file;
  }
}

// The system's edit box holds 32K characters unless told otherwise; the log must hold a batch
// of many thousand files.
TEST_F(WindowTest, LogHoldsTwentyThousandLines) {
  constexpr int kLines = 20'000;
  TformMain form(SettingsFile());
  form.ClearLog();
  for (int i = 0; i < kLines; ++i)
    form.AppendLine(LineKind::kPlain, "IMG_" + std::to_string(i) + "_表.JPG");
  form.Repaint();
  EXPECT_EQ(SendMessageW(form.status, EM_GETLINECOUNT, 0, 0), kLines);
  const std::vector<std::string> lines = Lines(form.status);
  ASSERT_EQ(lines.size(), std::size_t{kLines});
  EXPECT_EQ(lines.front(), "IMG_0_表.JPG");
  EXPECT_EQ(lines.back(), "IMG_19999_表.JPG");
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

// The window writes a photo's old and new time as shotdater-cli does, in the user's regional
// format, once the program has started up as every Shotdater program does.
TEST_F(WindowTest, DateLineAsTheCommandLineWritesItInTheUsersFormat) {
  const std::string forWindow =
      photos_.Write("window/写真.JPG", test::MakeJpeg("2008:10:30 07:03:40"));
  const std::string forCli = photos_.Write("cli/写真.JPG", test::MakeJpeg("2008:10:30 07:03:40"));
  const std::int64_t oldTime = test::LocalToUtc(2020, 9, 13, 21, 26, 40);
  test::SetMtimeUtc(forWindow, oldTime);
  test::SetMtimeUtc(forCli, oldTime);
  // A format that no regional setting has: start-up must put the user's in its place.
  TFormatSettings odd;
  odd.dateSeparator = "#";
  odd.twelveHourClock = true;
  SetFormatSettings(odd);

  std::vector<std::string> window;
  RunGuarded(
      [&] {
        TformMain form(SettingsFile());
        ShowWindow(form.Handle(), SW_SHOWNORMAL);
        Pump(form);
        SetCheck(form.checkBackup, false);
        PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({forWindow})),
                     0);
        Pump(form);
        window = Lines(form.status);
      },
      [](const std::string& message) { ADD_FAILURE() << message; });

  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCli({"--no-backup", forCli}, out, err), 0) << err.str();
  std::vector<std::string> cli;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) cli.push_back(line);
  ASSERT_EQ(cli.size(), 2u);
  EXPECT_EQ(cli[0], "写真.JPG");
  EXPECT_EQ(window, cli);
  EXPECT_EQ(cli[1], DateTimeToStr({2020, 9, 13, 21, 26, 40}, LoadFormatSettings()) + " -> " +
                        DateTimeToStr({2008, 10, 30, 7, 3, 40}, LoadFormatSettings()));
  EXPECT_EQ(cli[1].find('#'), std::string::npos);
}

// During a batch the user scrolls up (and to the right) to read, with some text selected: new
// lines leave the view and the selection where they are, until the user scrolls back to the
// end.
TEST_F(WindowTest, LogStaysWhereTheUserScrolledAndFollowsAgainAtTheEnd) {
  TformMain form(SettingsFile());
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  Pump(form);
  test::FakeClock clock;
  LogView view(form, clock.Function());
  int line = 0;
  // Files come slowly enough for every one to show; each brings five lines.
  const auto append = [&](int files) {
    for (int i = 0; i < files; ++i) {
      for (int j = 0; j < 5; ++j) {
        view.Append(std::string(150, 'x') + " 表 " + std::to_string(line++));
      }
      clock.Advance(std::chrono::milliseconds(60));
      view.Refresh();
    }
  };
  const auto firstVisible = [&] { return SendMessageW(form.status, EM_GETFIRSTVISIBLELINE, 0, 0); };
  view.Clear();
  append(20);
  EXPECT_TRUE(form.LogAtEnd());
  const LRESULT pageTop = firstVisible();
  EXPECT_GT(pageTop, 50);

  // The user selects some text, then scrolls up and to the right with the scroll bars.
  SendMessageW(form.status, EM_SETSEL, 5, 30);
  SendMessageW(form.status, EM_LINESCROLL, 0, 20 - firstVisible());
  SendMessageW(form.status, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 120), 0);
  const int left = GetScrollPos(form.status, SB_HORZ);
  ASSERT_EQ(firstVisible(), 20);
  ASSERT_GT(left, 0);
  EXPECT_FALSE(form.LogAtEnd());
  append(10);
  view.Flush();
  EXPECT_EQ(firstVisible(), 20);
  EXPECT_EQ(GetScrollPos(form.status, SB_HORZ), left);
  DWORD start = 0, end = 0;
  SendMessageW(form.status, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 5u);
  EXPECT_EQ(end, 30u);

  form.ScrollLogToEnd();
  EXPECT_TRUE(form.LogAtEnd());
  append(6);
  EXPECT_TRUE(form.LogAtEnd());
  EXPECT_EQ(firstVisible(), pageTop + 80);
  EXPECT_EQ(SendMessageW(form.status, EM_GETLINECOUNT, 0, 0), 180);
}

// The end of the session ends the program without writing the settings: at once, or when the
// running batch is over. A session end that was called off changes nothing.
TEST_F(WindowTest, EndOfTheSessionEndsWithoutWritingTheSettings) {
  struct Case {
    const char* name;
    bool duringABatch;
    WPARAM ending;
    bool ends;
  };
  constexpr std::array<Case, 3> kCases = {{
      {"idle", false, TRUE, true},
      {"during a batch", true, TRUE, true},
      {"called off", false, FALSE, false},
  }};
  for (int i = 0; i < 20; ++i) {
    photos_.Write("IMG_" + std::to_string(100 + i) + ".JPG", test::MakeJpeg());
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearStopRequest();
    TformMain form(SettingsFile());
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    Pump(form);
    SetCheck(form.checkBackup, false);
    bool busyAtTheEnd = false;
    Probe probe([&] { busyAtTheEnd = form.BatchRunning(); });
    if (c.duringABatch) {
      PostMessageW(form.Handle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(MakeDrop({photos_.Path()})), 0);
    }
    probe.Post();
    PostMessageW(form.Handle(), WM_ENDSESSION, c.ending, ENDSESSION_LOGOFF);
    EXPECT_EQ(Pump(form), c.ends);
    EXPECT_EQ(busyAtTheEnd, c.duringABatch);
    EXPECT_EQ(form.Handle() == nullptr, c.ends);
    EXPECT_EQ(StopRequested(), c.ends);
    EXPECT_EQ(form.ScreenCursor(), crDefault);
    EXPECT_EQ(GetFileAttributesW(Wide(SettingsFile()).c_str()), INVALID_FILE_ATTRIBUTES);
  }
  ClearStopRequest();
}

}  // namespace
}  // namespace shotdater
