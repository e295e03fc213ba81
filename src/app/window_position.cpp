#include "app/window_position.h"

#include <algorithm>
#include <limits>

namespace shotdater {

namespace {

std::optional<int> Axis(int value) {
  if (value == kPositionNotSet) return std::nullopt;
  return value;
}

// One axis of a rectangle, wide enough for any int plus any int.
struct Span {
  long long begin;
  long long end;
};

// The length of the overlap of two spans, 0 when they do not meet.
long long Overlap(Span a, Span b) {
  return std::max(0LL, std::min(a.end, b.end) - std::max(a.begin, b.begin));
}

// How far apart two spans lie, 0 when they meet.
long long Gap(Span a, Span b) {
  return std::max({0LL, b.begin - a.end, a.begin - b.end});
}

// The start of a span of `length` moved as little as puts it inside `area`; a span longer than
// the area starts where the area does.
int Fit(long long start, long long length, Span area) {
  return static_cast<int>(std::max(area.begin, std::min(start, area.end - length)));
}

}  // namespace

SavedPosition SavedPosition::FromSettings(int x, int y) {
  return {Axis(x), Axis(y)};
}

ScreenPoint SavedPosition::Over(ScreenPoint placed) const {
  return {left.value_or(placed.x), top.value_or(placed.y)};
}

ScreenPoint ReachablePosition(const std::vector<ScreenRect>& workAreas, ScreenPoint place,
                              const FrameSize& frame) {
  const Span across = {place.x, static_cast<long long>(place.x) + std::max(0, frame.width)};
  const Span down = {place.y, static_cast<long long>(place.y) + std::max(0, frame.height)};
  const Span titleBar = {place.y, static_cast<long long>(place.y) + std::max(1, frame.titleBar)};
  const long long titleWidth = std::min<long long>(kReachableTitleWidth, across.end - across.begin);
  for (const ScreenRect& area : workAreas) {
    const Span areaAcross = {area.left, area.right};
    const Span areaDown = {area.top, area.bottom};
    if (Overlap(titleBar, areaDown) == titleBar.end - titleBar.begin &&
        Overlap(across, areaAcross) >= std::max(1LL, titleWidth)) {
      return place;
    }
  }
  // The nearest work area: the least distance from the frame; among areas the frame overlaps,
  // the one it overlaps most; among equals, the first the system lists.
  const ScreenRect* nearest = nullptr;
  double nearestDistance = std::numeric_limits<double>::infinity();
  long long nearestOverlap = -1;
  for (const ScreenRect& area : workAreas) {
    if (area.Width() <= 0 || area.Height() <= 0) continue;
    const Span areaAcross = {area.left, area.right};
    const Span areaDown = {area.top, area.bottom};
    const double dx = static_cast<double>(Gap(across, areaAcross));
    const double dy = static_cast<double>(Gap(down, areaDown));
    const double distance = dx * dx + dy * dy;
    const long long overlap = Overlap(across, areaAcross) * Overlap(down, areaDown);
    if (distance < nearestDistance || (distance == nearestDistance && overlap > nearestOverlap)) {
      nearest = &area;
      nearestDistance = distance;
      nearestOverlap = overlap;
    }
  }
  if (nearest == nullptr) return place;
  return {Fit(across.begin, across.end - across.begin, {nearest->left, nearest->right}),
          Fit(down.begin, down.end - down.begin, {nearest->top, nearest->bottom})};
}

}  // namespace shotdater
