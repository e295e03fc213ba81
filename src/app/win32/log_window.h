#pragma once
// The window's log on Windows: a read-only view over the compact LogStore that draws only the
// lines it shows, with scroll bars, a selection by mouse and keyboard, copy and select all. A
// system edit box lays out its whole text again for each append, which costs as much as the log
// is long. The view answers the edit box's messages for its text, lines, first visible line and
// selection (in UTF-16 characters, lines ended by CR LF), so that it reads like one from outside.

#include <windows.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/log_store.h"

namespace shotdater::win32 {

class TLogWindow {
 public:
  static constexpr wchar_t kClassName[] = L"ShotdaterLog";
  // Registers the window class once; false when the system refuses it.
  static bool Register(HINSTANCE instance);
  // The view of a window of the class; nullptr for any other window.
  static TLogWindow* Of(HWND window);

  void Clear();
  // Appends whole lines, leaving the view and the selection where they are.
  void Append(const std::vector<std::string>& lines);
  const LogStore& Store() const { return store_; }
  bool AtEnd() const;
  void ScrollToEnd();
  bool HasSelection() const { return anchor_ != cursor_; }
  void SelectAll();
  void CopySelection() const;

 private:
  // A place in the log: a line and a position in its UTF-16 text.
  struct Spot {
    std::size_t line = 0;
    std::size_t column = 0;
    bool operator==(const Spot&) const = default;
    bool operator<(const Spot& other) const {
      return line != other.line ? line < other.line : column < other.column;
    }
  };

  explicit TLogWindow(HWND window) : window_(window) {}
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  std::wstring LineText(std::size_t line) const;
  std::wstring Text(Spot from, Spot to) const;
  int VisibleLines() const;
  std::size_t TopMost() const;
  void ScrollTo(std::size_t top, int left);
  void UpdateScrollBars();
  void SetFont(HFONT font);
  void NoteWidth(std::string_view line, HDC dc);
  Spot SpotAt(int x, int y) const;
  Spot SpotOf(std::size_t offset) const;
  std::size_t OffsetOf(Spot spot) const;
  void Paint();
  void Key(WPARAM key);
  void Scroll(int bar, WORD request);

  HWND window_;
  HFONT font_ = nullptr;
  int lineHeight_ = 16;
  int charWidth_ = 8;
  LogStore store_;
  std::size_t top_ = 0;
  int left_ = 0;
  // The widest line's width in pixels. A line of ASCII alone (names, times, folders) is summed
  // from a table of the font's advances; only a line with other characters is laid out by the
  // font, and only when it could be the widest.
  int widest_ = 0;
  std::array<int, 128> asciiAdvance_{};
  int widestAdvance_ = 0;
  Spot anchor_;
  Spot cursor_;
  bool selecting_ = false;
  // True while the user drags a scroll bar's box.
  bool tracking_ = false;
  int wheel_ = 0;
};

}  // namespace shotdater::win32
