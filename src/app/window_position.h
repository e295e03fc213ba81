#pragma once
// The window's position as the settings file keeps it: "x" and "y" are the left and top edges of
// the window's outer frame (title bar and border included), in screen pixels: the screen's own
// device pixels, also where the desktop scales windows. Both windows read and write it so.

#include <optional>
#include <vector>

namespace shotdater {

// The value of "x" or "y" that stands for an axis not set.
inline constexpr int kPositionNotSet = -1000;

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A rectangle in screen pixels; right and bottom lie just outside it.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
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

// How much of the title bar must lie on one screen's work area for the user to grab it and
// drag the window: this much of its width (or all of a narrower frame) and its full height.
inline constexpr int kReachableTitleWidth = 40;

// The outer frame's size and the height of its title bar (with the border above it), in screen
// pixels.
struct FrameSize {
  int width = 0;
  int height = 0;
  int titleBar = 0;
};

// Where a frame with its top-left at `place` can stay: there, when its title bar can be reached
// on some screen's work area (the screen less its task bars and panels); otherwise on the work
// area nearest to it, moved as little as makes the whole frame visible there (a frame larger
// than the work area keeps its top-left corner on it). Without any screen it stays at `place`.
ScreenPoint ReachablePosition(const std::vector<ScreenRect>& workAreas, ScreenPoint place,
                              const FrameSize& frame);

}  // namespace shotdater
