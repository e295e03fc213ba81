#include "app/window_position.h"

namespace shotdater {

namespace {

std::optional<int> Axis(int value) {
  if (value == kPositionNotSet) return std::nullopt;
  return value;
}

}  // namespace

SavedPosition SavedPosition::FromSettings(int x, int y) {
  return {Axis(x), Axis(y)};
}

ScreenPoint SavedPosition::Over(ScreenPoint placed) const {
  return {left.value_or(placed.x), top.value_or(placed.y)};
}

}  // namespace shotdater
