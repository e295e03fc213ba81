// The rule for a check box whose caption does not fit, at the design's scale and scaled, and
// the saved position's axes.

#include "app/design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include "app/window_position.h"

namespace shotdater {
namespace {

int Unscaled(int pixels) {
  return pixels;
}
// 144 dpi, rounded as Windows scales.
int OneAndAHalf(int pixels) {
  return (pixels * 3 + 1) / 2;
}

TEST(Design, ACheckBoxGrowsToTheRightButNotPastItsNeighbourOrTheEdge) {
  struct Case {
    Control box;
    int needed;
    bool scaled;
    int width;
  };
  constexpr std::array<Case, 12> kCases = {{
      {Control::kSubDir, 90, false, 121},   // fits: as designed
      {Control::kSubDir, 130, false, 130},  // grows as far as needed
      {Control::kSubDir, 500, false, 144},  // up to checkJPG at 210, less the gap
      {Control::kBackup, 500, false, 144},  // up to checkCR2 at 210
      {Control::kJpg, 170, false, 170},
      {Control::kJpg, 500, false, 260},  // up to the window's edge, less the margin
      {Control::kRaw, 500, false, 260},
      {Control::kMovie, 500, false, 260},
      {Control::kSubDir, 150, true, 182},  // designed 121 is 182 at 144 dpi: fits
      {Control::kSubDir, 500, true, 216},  // 315 - 3 - 96
      {Control::kJpg, 500, true, 390},     // 705 - 315
      {Control::kMovie, 500, true, 390},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "box " << static_cast<int>(c.box) << " needs " << c.needed
                                    << (c.scaled ? " at 144 dpi" : ""));
    EXPECT_EQ(FittedWidth(c.box, c.needed, c.scaled ? OneAndAHalf : Unscaled), c.width);
  }
}

TEST(Design, WidenedCheckBoxesOverlapNothingAndStayInside) {
  for (const DesignScale& scale : {DesignScale(Unscaled), DesignScale(OneAndAHalf)}) {
    for (const ControlDesign& box : kDesign) {
      if (box.kind != ControlKind::kCheckBox) continue;
      const int left = scale(box.rect.left);
      const int right = left + FittedWidth(box.control, 10'000, scale);
      EXPECT_LE(right, scale(kClientWidth)) << DesignText(box.control);
      for (const ControlDesign& other : kDesign) {
        if (other.control == box.control) continue;
        const bool sameRow =
            box.rect.top < other.rect.Bottom() && other.rect.top < box.rect.Bottom();
        const bool overlaps =
            sameRow && left < scale(other.rect.Right()) && scale(other.rect.left) < right;
        EXPECT_FALSE(overlaps) << DesignText(box.control) << " over " << DesignText(other.control);
      }
    }
  }
}

// The file kinds' boxes, one below the other, come in the tab order one after the other; the
// log follows the last of them.
TEST(Design, TheMovieBoxComesAfterTheRawBox) {
  const auto order = TabOrder();
  const auto at = [&](Control c) {
    return std::find(order.begin(), order.end(), c) - order.begin();
  };
  EXPECT_EQ(at(Control::kMovie), at(Control::kRaw) + 1);
  EXPECT_EQ(at(Control::kStatus), at(Control::kMovie) + 1);
  EXPECT_EQ(DesignOf(Control::kMovie).rect.left, DesignOf(Control::kRaw).rect.left);
  EXPECT_GT(DesignOf(Control::kMovie).rect.top, DesignOf(Control::kRaw).rect.Bottom());
  EXPECT_GT(DesignOf(Control::kStatus).rect.top, DesignOf(Control::kMovie).rect.Bottom());
  EXPECT_EQ(DesignOf(Control::kStatus).rect.Bottom() + 8, kClientHeight);
  EXPECT_EQ(ControlOf(Option::kMovie), Control::kMovie);
  EXPECT_NE(std::find(kBusyControls.begin(), kBusyControls.end(), Control::kMovie),
            kBusyControls.end());
}

TEST(WindowPosition, AnAxisOfMinus1000IsNotSetAndKeepsThePlacedEdge) {
  struct Case {
    int x, y;
    bool waits;
    ScreenPoint restored;  // over a window placed at 300, 200
  };
  constexpr std::array<Case, 6> kCases = {{
      {-1000, -1000, false, {300, 200}},
      {20, -1000, true, {20, 200}},
      {-1000, 5, true, {300, 5}},
      {0, 0, false, {0, 0}},
      {-999, -1001, false, {-999, -1001}},
      {INT_MIN, INT_MAX, false, {INT_MIN, INT_MAX}},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "x=" << c.x << " y=" << c.y);
    const SavedPosition saved = SavedPosition::FromSettings(c.x, c.y);
    EXPECT_EQ(saved.WaitsForPlacement(), c.waits);
    EXPECT_EQ(saved.Over({300, 200}), c.restored);
  }
}

}  // namespace
}  // namespace shotdater
