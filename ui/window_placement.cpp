#include "ui/window_placement.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr double kStep = 0.25;

int DeviceLength(int design, double scale) {
  return static_cast<int>(std::lround(design * scale));
}

// Desktop units covering a device length: none of the surface is cut off.
int UnitLength(int device, double device_per_unit) {
  return static_cast<int>(std::ceil(device / device_per_unit - 1e-9));
}

Placement At(const PlacementRequest& r, double scale) {
  Placement p;
  p.scale = scale;
  p.device = {DeviceLength(r.design.cx, scale), DeviceLength(r.design.cy, scale)};
  p.window = {UnitLength(p.device.cx, r.device_per_unit),
              UnitLength(p.device.cy, r.device_per_unit)};
  return p;
}

TSize Outer(const Placement& p, const FrameExtents& f) {
  return {p.window.cx + f.left + f.right, p.window.cy + f.top + f.bottom};
}

// One axis: the wanted start if the length fits there, else the nearest
// start that fits, else the area's own start.
int Fit(int wanted, int length, int area_start, int area_end) {
  if (length > area_end - area_start) return area_start;
  return std::clamp(wanted, area_start, area_end - length);
}

// Where the window may go: the primary monitor's share of the work area
// (the monitor itself where the work area misses it), else the work area.
TRect AreaFor(const PlacementRequest& r) {
  if (r.monitors.empty() || r.monitors.front().Empty()) return r.work_area;
  const TRect& monitor = r.monitors.front();
  if (r.work_area.Empty()) return monitor;
  const TRect share = r.work_area.Intersection(monitor);
  return share.Empty() ? monitor : share;
}

}  // namespace

Placement PlaceWindow(const PlacementRequest& r) {
  const TRect area = AreaFor(r);
  auto fits = [&r, &area](double scale) {
    const TSize outer = Outer(At(r, scale), r.frame);
    return outer.cx <= area.Width() && outer.cy <= area.Height();
  };
  double scale = std::max(1.0, std::floor(r.scale_wish / kStep + 1e-9) * kStep);
  if (!area.Empty()) {
    while (scale > 1.0 && !fits(scale)) scale -= kStep;
  }
  Placement p = At(r, scale);
  // The designed place is in design pixels too: it scales with the window.
  const TPoint wanted{UnitLength(DeviceLength(r.designed.x, p.scale), r.device_per_unit),
                      UnitLength(DeviceLength(r.designed.y, p.scale), r.device_per_unit)};
  p.frame_origin = wanted;
  if (area.Empty()) return p;
  const TSize outer = Outer(p, r.frame);
  p.frame_origin = {Fit(wanted.x, outer.cx, area.left, area.right),
                    Fit(wanted.y, outer.cy, area.top, area.bottom)};
  return p;
}

}  // namespace ui
