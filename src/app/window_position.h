#pragma once
// The window's position as the settings file keeps it: "x" and "y" are the left and top edges of
// the window's outer frame (title bar and border included), in screen pixels: the screen's own
// device pixels, also where the desktop scales windows. Both windows read and write it so.

#include <optional>

namespace shotdater {

// The value of "x" or "y" that stands for an axis not set.
inline constexpr int kPositionNotSet = -1000;

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The frame's saved top-left; an axis not set stays where the window manager (or Windows)
// places the window.
struct SavedPosition {
  std::optional<int> left;
  std::optional<int> top;

  static SavedPosition FromSettings(int x, int y);
  bool AnySet() const { return left || top; }
  // One axis alone is kept only once the system has placed the window, for the other.
  bool WaitsForPlacement() const { return left.has_value() != top.has_value(); }
  // Where the frame goes, given where the system placed it.
  ScreenPoint Over(ScreenPoint placed) const;
  friend bool operator==(const SavedPosition&, const SavedPosition&) = default;
};

}  // namespace shotdater
