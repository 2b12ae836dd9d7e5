// Points and rectangles in pixels.  Rectangles are half-open, as the
// platform's: right and bottom lie just outside.
#pragma once

#include <algorithm>

namespace ui {

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static TRect FromSize(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Zero and negative sizes both count as empty, so the crossed edges that Intersection returns
  // for rectangles lying apart need no special case.
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(TPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Rectangles that only touch do not intersect: {0, 0, 10, 10} and {10, 0, 20, 10} give left =
  // right = 10, which is empty.
  bool Intersects(const TRect& o) const { return !Intersection(o).Empty(); }
  TRect Intersection(const TRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // An empty side is left out rather than merged; otherwise a default {0, 0, 0, 0} would stretch
  // the result to the origin.
  TRect Union(const TRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  TRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // Grows every side, so the width changes by 2 * d; a negative d shrinks.
  TRect Inflate(int d) const { return {left - d, top - d, right + d, bottom + d}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace ui
