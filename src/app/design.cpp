/*
 * Answers questions about the window's constant control table: texts, Tab order, an option's box
 * and the width a check box may take. DesignOf is the lookup under DesignText and FittedWidth. No
 * state is kept between calls.
 */
#include "app/design.h"

#include <algorithm>

namespace shotdater {

namespace {

// Room kept between a widened check box and its neighbour, and before the window's edge.
constexpr int kGap = 2;
constexpr int kMargin = 8;

bool RowsOverlap(const DesignRect& a, const DesignRect& b) {
  return a.top < b.Bottom() && b.top < a.Bottom();
}

}  // namespace

const ControlDesign& DesignOf(Control control) {
  // Indexes by the enum's value, so kDesign's rows must stay in the order of Control.
  return kDesign[static_cast<std::size_t>(control)];
}

std::string DesignText(Control control) {
  const ControlDesign& design = DesignOf(control);
  return design.caption ? MessageText(*design.caption) : std::string(kStatusDesignText);
}

std::array<Control, kDesign.size()> TabOrder() {
  std::array<Control, kDesign.size()> order{};
  // The tabOrder values must be 0 to 6, each once; a duplicate would leave another slot at kExit.
  for (const ControlDesign& c : kDesign) order[static_cast<std::size_t>(c.tabOrder)] = c.control;
  return order;
}

Control ControlOf(Option option) {
  switch (option) {
    case Option::kSubDir:
      return Control::kSubDir;
    case Option::kJpg:
      return Control::kJpg;
    case Option::kRaw:
      return Control::kRaw;
    case Option::kBackup:
      return Control::kBackup;
    case Option::kMovie:
      return Control::kMovie;
  }
  return Control::kSubDir;
}

int FittedWidth(Control box, int needed, const DesignScale& scale) {
  const DesignRect& rect = DesignOf(box).rect;
  const int designed = scale(rect.Right()) - scale(rect.left);
  if (needed <= designed) return designed;
  // The nearest control to the right on the same row, else the window's edge.
  int limit = scale(kClientWidth - kMargin);
  for (const ControlDesign& other : kDesign) {
    if (other.rect.left >= rect.Right() && RowsOverlap(rect, other.rect)) {
      limit = std::min(limit, scale(other.rect.left) - scale(kGap));
    }
  }
  // At 96 dpi the kSubDir box stops at 210 - 2, so it can reach 144 wide. The early return ensures
  // designed < needed, as clamp requires; a limit below the designed width yields the designed
  // width.
  return std::clamp(limit - scale(rect.left), designed, needed);
}

}  // namespace shotdater
