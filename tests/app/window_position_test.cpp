// Where a saved frame may stay: on a screen as saved, off every screen on the nearest work
// area, fully visible.

#include "app/window_position.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace shotdater {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenPoint; inside the unnamed namespace below it would not be found.
void PrintTo(const ScreenPoint& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

namespace {

// A 450 x 350 frame with a title bar 30 pixels high.
constexpr FrameSize kFrame = {450, 350, 30};
// Left, top, right, bottom, with the right and bottom edges exclusive: a frame at x=1240 still has
// 1280 - 1240 = 40 pixels on this screen.
const ScreenRect kPrimary = {0, 0, 1280, 1024};
// A screen left of the primary one: negative coordinates.
const ScreenRect kLeftOfPrimary = {-1920, 0, 0, 1080};

struct PlaceCase {
  const char* name;
  // May be empty, in which case the place is expected back unchanged.
  std::vector<ScreenRect> workAreas;
  ScreenPoint place;
  ScreenPoint expected;
  // Last, so that a case can leave it out and get the 450 x 350 frame.
  FrameSize frame = kFrame;
};

TEST(ReachablePosition, KeepsAReachableTitleBarAndBringsBackTheRest) {
  // Cases come in pairs on both sides of a limit. Sideways, 40 pixels of title bar must show:
  // x=1241 leaves 39, so the frame moves to 1280 - 450 = 830. Downwards the whole bar must show:
  // 994 + 30 = 1024 just fits, while 995 moves to 1024 - 350 = 674. Above both screens, the frame
  // from 1200 to 1650 has 80 pixels of width over the first and 370 over the second, hence 1280.
  // The int limits catch edge sums that overflow.
  const std::vector<PlaceCase> kCases = {
      {"on screen", {kPrimary}, {300, 200}, {300, 200}},
      {"at the top-left corner", {kPrimary}, {0, 0}, {0, 0}},
      {"partly off the right, 40 pixels of title bar left", {kPrimary}, {1240, 200}, {1240, 200}},
      {"partly off the right, 39 pixels left", {kPrimary}, {1241, 200}, {830, 200}},
      {"partly off the left, 40 pixels left", {kPrimary}, {-410, 10}, {-410, 10}},
      {"partly off the left, 39 pixels left", {kPrimary}, {-411, 10}, {0, 10}},
      {"partly off the bottom, the title bar whole", {kPrimary}, {100, 994}, {100, 994}},
      {"partly off the bottom, the title bar cut", {kPrimary}, {100, 995}, {100, 674}},
      {"a pixel above the top", {kPrimary}, {100, -1}, {100, 0}},
      {"off every screen, a monitor unplugged", {kPrimary}, {5000, 4000}, {830, 674}},
      {"far off, negative", {kPrimary}, {-30000, -30000}, {0, 0}},
      {"below a panel: the work area ends above it", {{0, 0, 1280, 984}}, {100, 960}, {100, 634}},
      {"behind a panel on the left", {{48, 0, 1280, 1024}}, {-420, 100}, {48, 100}},
      {"on the screen left of the primary one",
       {kPrimary, kLeftOfPrimary},
       {-1500, 300},
       {-1500, 300}},
      {"off to the left: the left screen is nearest",
       {kPrimary, kLeftOfPrimary},
       {-3000, 300},
       {-1920, 300}},
      {"off to the right: the primary screen is nearest",
       {kPrimary, kLeftOfPrimary},
       {3000, -500},
       {830, 0}},
      {"below the shorter of two screens, on the taller one's work area",
       {kPrimary, {1280, 0, 3200, 1080}},
       {1000, 1050},
       {1000, 1050}},
      {"above both screens: onto the one it overlaps most",
       {kPrimary, {1280, 0, 2560, 1024}},
       {1200, -20},
       {1280, 0}},
      {"larger than the work area: its top-left on it", {{0, 0, 400, 300}}, {5000, 4000}, {0, 0}},
      {"a frame narrower than 40 pixels needs all of its width",
       {kPrimary},
       {1251, 10},
       {1250, 10},
       {30, 100, 20}},
      {"no screen known: left as it is", {}, {5000, 4000}, {5000, 4000}},
      {"an empty work area is no screen", {{0, 0, 0, 0}, kPrimary}, {-5000, 10}, {0, 10}},
      {"at the ends of int", {kPrimary}, {2147483647, -2147483647 - 1}, {830, 0}},
  };
  for (const PlaceCase& c : kCases) {
    // A failed case doesn't end the loop; its name tells which row it was.
    EXPECT_EQ(ReachablePosition(c.workAreas, c.place, c.frame), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace shotdater
