// Where the window opens and at what scale.  The desktop's scale (or the
// user's) is a wish: the window takes the largest quarter step not above
// it at which the whole frame fits the work area, never less than 1.  It
// opens at its designed place when the frame fits there, else moved the
// least distance that makes it fit; an axis on which it cannot fit at all
// starts at the work area's edge, so the title bar and the close box stay
// reachable.  Where the desktop spans several monitors the window opens on
// the primary one, within its share of the work area, so it never
// straddles a seam or hangs below a smaller monitor.  Desktop units are the
// desktop's own (pixels on X11, logical pixels on a scaled Wayland output);
// device pixels are the canvas's.
#pragma once

#include <vector>

#include "ui/geometry.h"

namespace ui {

// The window manager's frame around the client area, in desktop units.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

struct PlacementRequest {
  TSize design;                 // the surface in design pixels (menu bar included)
  TPoint designed;              // the frame's designed top-left, design pixels
  double scale_wish = 1.0;      // the desktop's or the user's
  TRect work_area;              // desktop units; empty when unknown (nothing is fitted)
  std::vector<TRect> monitors;  // desktop units, the primary first; none: one screen
  FrameExtents frame;           // desktop units
  double device_per_unit = 1;   // device pixels per desktop unit
};

struct Placement {
  double scale = 1.0;   // device pixels per design pixel
  TSize device;         // the surface in device pixels
  TSize window;         // the surface in desktop units
  TPoint frame_origin;  // the frame's top-left, desktop units
};

Placement PlaceWindow(const PlacementRequest& request);

}  // namespace ui
