// Where the window opens and at what scale, on the screens a classroom has:
// the designed place kept where the frame fits, moved the least distance
// where it does not, the title bar kept reachable where it never fits; the
// desktop's scale taken down in quarter steps until the frame fits.
#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ui::PlacementRequest;
using ui::PlaceWindow;

constexpr ui::TSize kDesign{792, 566};  // client area and menu bar
constexpr ui::TPoint kDesigned{327, 174};
constexpr ui::FrameExtents kFrame{.left = 1, .right = 1, .top = 24, .bottom = 5};
// The frame's outer size at scale 1: 794 x 595.

struct Case {
  const char* name;
  ui::TRect work_area;
  double wish;
  double scale;
  ui::TPoint frame_origin;
  std::vector<ui::TRect> monitors = {};  // the primary first
};

TEST(WindowPlacement, PlaceAndScaleOnEveryScreen) {
  const Case cases[] = {
      {"1280x1024, panel at the bottom: designed place", {0, 0, 1280, 994}, 1.0, 1.0, {327, 174}},
      {"1024x768, panel at the bottom: moved left and up just enough",
       {0, 0, 1024, 738},
       1.0,
       1.0,
       {1024 - 794, 738 - 595}},
      {"800x600, panel at the top: under the panel, as far right as it fits",
       {0, 30, 800, 600},
       1.0,
       1.0,
       {800 - 794, 30}},
      {"640x480: cannot fit, top-left of the work area", {0, 0, 640, 480}, 1.0, 1.0, {0, 0}},
      {"a work area to the right of the designed place",
       {1280, 0, 2560, 1024},
       1.0,
       1.0,
       {1280, 174}},
      {"1920x1080 at 192 dpi: the largest step that fits",
       {0, 0, 1920, 1050},
       2.0,
       1.75,
       {1920 - 1388, 1050 - 1020}},
      {"3840x2160 at 192 dpi: the whole wish, the place scaled too",
       {0, 0, 3840, 2130},
       2.0,
       2.0,
       {654, 348}},
      {"1024x768 asked for 1.5: 1.25 fits", {0, 0, 1024, 738}, 1.5, 1.25, {1024 - 992, 738 - 737}},
      {"a wish between steps: the step below it", {0, 0, 3840, 2130}, 1.6, 1.5, {491, 261}},
      {"a wish below 1: 1", {0, 0, 1280, 994}, 0.5, 1.0, {327, 174}},
      {"no work area known: the wish and the designed place", {}, 2.0, 2.0, {654, 348}},
      // A small monitor beside a large one: one work area over both.
      {"1024x600 + 1920x1080: on the small primary, moved in off the seam and the bottom",
       {0, 0, 2944, 1080},
       1.0,
       1.0,
       {1024 - 794, 600 - 595},
       {{0, 0, 1024, 600}, {1024, 0, 2944, 1080}}},
      {"the large one primary: on it, the place moved in off the seam",
       {0, 0, 2944, 1080},
       1.0,
       1.0,
       {1024, 174},
       {{1024, 0, 2944, 1080}, {0, 0, 1024, 600}}},
      {"a panel at the top: the small monitor's share cannot hold the frame",
       {0, 30, 2944, 1080},
       1.0,
       1.0,
       {1024 - 794, 30},
       {{0, 0, 1024, 600}, {1024, 0, 2944, 1080}}},
      {"192 dpi: the small primary's scale, not the large one's",
       {0, 0, 4864, 2160},
       2.0,
       1.0,
       {1024 - 794, 600 - 595},
       {{0, 0, 1024, 600}, {1024, 0, 4864, 2160}}},
      {"a work area that misses the monitor: the monitor itself",
       {2000, 0, 2944, 1080},
       1.0,
       1.0,
       {230, 5},
       {{0, 0, 1024, 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacementRequest r;
    r.design = kDesign;
    r.designed = kDesigned;
    r.scale_wish = c.wish;
    r.work_area = c.work_area;
    r.frame = kFrame;
    r.monitors = c.monitors;
    const ui::Placement p = PlaceWindow(r);
    EXPECT_DOUBLE_EQ(p.scale, c.scale);
    EXPECT_EQ(p.frame_origin.x, c.frame_origin.x);
    EXPECT_EQ(p.frame_origin.y, c.frame_origin.y);
    EXPECT_EQ(p.device.cx, static_cast<int>(std::lround(792 * c.scale)));
    EXPECT_EQ(p.device.cy, static_cast<int>(std::lround(566 * c.scale)));
    EXPECT_EQ(p.window, p.device);
    if (c.work_area.Empty()) continue;
    // Whatever the case, the title bar's left end is on the work area, and
    // on the primary monitor.
    if (c.monitors.empty() || !c.work_area.Intersection(c.monitors.front()).Empty()) {
      EXPECT_TRUE(c.work_area.Contains(p.frame_origin));
    }
    if (!c.monitors.empty()) {
      EXPECT_TRUE(c.monitors.front().Contains(p.frame_origin));
    }
  }
}

TEST(WindowPlacement, ScaledOutputCountsInLogicalPixels) {
  // A Wayland output at scale 2: 1280 x 1024 logical pixels.  The window is
  // drawn at 2 device pixels per design pixel and is 792 x 566 logical.
  PlacementRequest r;
  r.design = kDesign;
  r.designed = kDesigned;
  r.scale_wish = 2.0;
  r.work_area = {0, 0, 1280, 1024};
  r.device_per_unit = 2.0;
  ui::Placement p = PlaceWindow(r);
  EXPECT_DOUBLE_EQ(p.scale, 2.0);
  EXPECT_EQ(p.device, (ui::TSize{1584, 1132}));
  EXPECT_EQ(p.window, (ui::TSize{792, 566}));
  // Half that many logical pixels: 1.5 is the largest step whose logical
  // size fits, and a half logical pixel is rounded up, not cut off.
  r.work_area = {0, 0, 640, 512};
  p = PlaceWindow(r);
  EXPECT_DOUBLE_EQ(p.scale, 1.5);
  EXPECT_EQ(p.device, (ui::TSize{1188, 849}));
  EXPECT_EQ(p.window, (ui::TSize{594, 425}));
}

}  // namespace
