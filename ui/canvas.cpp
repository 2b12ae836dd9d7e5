#include "ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/pixel_rows.h"
#include "ui/resample.h"
#include "ui/utf8.h"

namespace ui {
namespace {

// Each channel (over * alpha + under * (255 - alpha) + 127) / 255, red and
// blue side by side in one word: each sum fits its 16 bits, and
// t / 255 == (t + 1 + (t >> 8)) >> 8 for every t that can occur here.
Pixel Blend(Pixel under, Pixel over, unsigned alpha) {
  const unsigned inv = 255 - alpha;
  std::uint32_t rb = (over & 0xFF00FFu) * alpha + (under & 0xFF00FFu) * inv + 0x007F007Fu;
  std::uint32_t g = PixelG(over) * alpha + PixelG(under) * inv + 0x7Fu;
  rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  g = (g + 1 + (g >> 8)) >> 8;
  return rb | (g << 8);
}

int DeviceUnits(int design, double scale) {
  return static_cast<int>(std::lround(design * scale));
}

// A band's inner edges kept within its outer ones: a pen or ring wider than
// half its box fills the box and goes no further.
TRect WithinBand(TRect inner, TRect outer) {
  return {std::min(inner.left, outer.right), std::min(inner.top, outer.bottom),
          std::max(inner.right, outer.left), std::max(inner.bottom, outer.top)};
}

}  // namespace

Canvas::Canvas(FontEngine& fonts, int device_width, int device_height, double scale)
    : fonts_(fonts),
      width_(device_width),
      height_(device_height),
      scale_(scale),
      own_(static_cast<std::size_t>(device_width) * device_height, 0),
      data_(own_.data()),
      clip_{0, 0, device_width, device_height} {}

Canvas::Canvas(FontEngine& fonts, Pixel* memory, int device_width, int device_height, double scale)
    : fonts_(fonts),
      width_(device_width),
      height_(device_height),
      scale_(scale),
      data_(memory),
      clip_{0, 0, device_width, device_height} {}

void Canvas::SetDeviceClip(TRect clip) {
  clip_ = clip.Intersection({0, 0, width_, height_});
}

int Canvas::ToDevice(int design) const {
  return DeviceUnits(design, scale_);
}

int DesignUnitAt(int device, double scale) {
  int design = static_cast<int>(std::floor(device / scale));
  while (DeviceUnits(design + 1, scale) <= device) ++design;
  while (DeviceUnits(design, scale) > device) --design;
  return design;
}

TRect DeviceRect(TRect d, TPoint origin, double scale) {
  return {DeviceUnits(d.left + origin.x, scale), DeviceUnits(d.top + origin.y, scale),
          DeviceUnits(d.right + origin.x, scale), DeviceUnits(d.bottom + origin.y, scale)};
}

TRect Canvas::ToDevice(TRect d) const {
  return DeviceRect(d, origin_, scale_);
}

void Canvas::EndPaint() {
  if (streaming_) EndStreaming();
  streaming_ = false;
}

void Canvas::FillDevice(TRect device, Pixel pixel) {
  const TRect r = device.Intersection(clip_);
  if (r.Empty()) return;
  if (streaming_) {
    for (int y = r.top; y < r.bottom; ++y) StreamFill(Row(y) + r.left, r.Width(), pixel);
    return;
  }
  for (int y = r.top; y < r.bottom; ++y) {
    Pixel* row = Row(y);
    for (int x = r.left; x < r.right; ++x) row[x] = pixel;
  }
}

void Canvas::FillRect(TRect r, TColor color) {
  FillDevice(ToDevice(r), ColorToPixel(color));
}

void Canvas::FrameRect(TRect r, TColor color, int pen_width) {
  if (pen_width <= 0 || r.Empty()) return;
  // The pen's inner edges are design edges too, rounded as the outer ones:
  // a pen rounded to a width of its own would cover another span than the
  // box's edges bound (a 2 px box with a 1 px pen at 1.25 came out hollow).
  const TRect d = ToDevice(r);
  const TRect in = WithinBand(ToDevice(r.Inflate(-pen_width)), d);
  const Pixel p = ColorToPixel(color);
  FillDevice({d.left, d.top, d.right, in.top}, p);
  FillDevice({d.left, in.bottom, d.right, d.bottom}, p);
  FillDevice({d.left, in.top, in.left, in.bottom}, p);
  FillDevice({in.right, in.top, d.right, in.bottom}, p);
}

void Canvas::DrawFocusRect(TRect r) {
  if (r.Empty()) return;
  const auto dot = [&](int x, int y) {
    // From the corner on, so each corner is a dot.
    if (((x - r.left + y - r.top) & 1) == 0) FillRect({x, y, x + 1, y + 1}, clBlack);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

void Canvas::FillChecker(TRect r, TColor a, TColor b) {
  const TRect d = ToDevice(r).Intersection(clip_);
  const Pixel pa = ColorToPixel(a);
  const Pixel pb = ColorToPixel(b);
  for (int y = d.top; y < d.bottom; ++y) {
    Pixel* row = Row(y);
    for (int x = d.left; x < d.right; ++x) row[x] = ((x + y) & 1) ? pb : pa;
  }
}

void Canvas::DrawEdge(TRect r, Edge edge) {
  // Each ring: top-left colour, bottom-right colour, one design pixel wide.
  struct Ring {
    TColor top_left;
    TColor bottom_right;
  };
  Ring rings[2];
  int count = 2;
  switch (edge) {
    case Edge::RaisedButton:
      rings[0] = {clBtnHighlight, cl3DDkShadow};
      rings[1] = {cl3DLight, clBtnShadow};
      break;
    case Edge::SunkenButton:
      rings[0] = {cl3DDkShadow, clBtnHighlight};
      rings[1] = {clBtnShadow, cl3DLight};
      break;
    case Edge::SunkenOuter:
      rings[0] = {clBtnShadow, clBtnHighlight};
      count = 1;
      break;
    case Edge::RaisedOuter:
      rings[0] = {clBtnHighlight, clBtnShadow};
      count = 1;
      break;
  }
  TRect ring = r;
  for (int i = 0; i < count && !ring.Empty(); ++i) {
    // A ring spans from its design edges to the next ring's, each rounded
    // on its own, so the rings meet with no row between or over them.
    const TRect d = ToDevice(ring);
    const TRect in = WithinBand(ToDevice(ring.Inflate(-1)), d);
    const Pixel tl = ColorToPixel(rings[i].top_left);
    const Pixel br = ColorToPixel(rings[i].bottom_right);
    // Bottom and right first, so the top-left colour owns the far corners'
    // upper and left pixels, as the platform draws them.
    FillDevice({d.left, in.bottom, d.right, d.bottom}, br);
    FillDevice({in.right, d.top, d.right, d.bottom}, br);
    FillDevice({d.left, d.top, in.right, in.top}, tl);
    FillDevice({d.left, d.top, in.left, in.bottom}, tl);
    ring = ring.Inflate(-1);
  }
}

TSize Canvas::TextExtent(const TFont& font, std::string_view utf8) {
  return fonts_.TextExtent(font, utf8, 1.0);
}

void Canvas::DrawText(int x, int y, std::string_view utf8, const TFont& font, TRect clip) {
  SizedFace& face = fonts_.Face(font, scale_);
  if (face.Empty()) return;
  const TRect limit = ToDevice(clip).Intersection(clip_);
  if (limit.Empty()) return;
  const Pixel ink = ColorToPixel(font.Color);
  // Glyphs are rendered at the scaled size, but the pen moves by the design
  // advances, scaled: hinted advances do not grow in step with the size, and
  // a line must take the same share of its box at every scale.
  SizedFace* design = scale_ != 1.0 ? &fonts_.Face(font, 1.0) : nullptr;
  const int start = x + origin_.x;
  int design_pen = 0;
  int pen_x = ToDevice(start);
  const int baseline = ToDevice(y + origin_.y) + face.Ascent();
  for (char32_t c : DecodeUtf8(utf8)) {
    const Glyph& g = face.GlyphFor(c);
    const int gx = pen_x + g.left;
    const int gy = baseline - g.top;
    const int y0 = std::max(gy, limit.top);
    const int y1 = std::min(gy + g.height, limit.bottom);
    const int x0 = std::max(gx, limit.left);
    const int x1 = std::min(gx + g.width, limit.right);
    for (int py = y0; py < y1; ++py) {
      Pixel* row = Row(py);
      const std::uint8_t* cov = &g.coverage[static_cast<std::size_t>(py - gy) * g.width];
      for (int px = x0; px < x1; ++px) {
        const unsigned a = cov[px - gx];
        if (a == 255) {
          row[px] = ink;
        } else if (a != 0) {
          row[px] = Blend(row[px], ink, a);
        }
      }
    }
    if (design != nullptr) {
      design_pen += design->GlyphFor(c).advance;
      pen_x = ToDevice(start + design_pen);
    } else {
      pen_x += g.advance;
    }
    if (pen_x >= limit.right) break;
  }
}

void Canvas::DrawBitmap(int x, int y, const Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return;
  const TRect d = ToDevice(TRect::FromSize(x, y, bitmap.width, bitmap.height));
  if (d.Intersection(clip_).Empty()) return;
  if (d.Width() == bitmap.width && d.Height() == bitmap.height) {
    DrawDevicePixels({d.left, d.top}, bitmap);
  } else {
    DrawDevicePixels({d.left, d.top}, Resample(bitmap, d.Width(), d.Height()));
  }
}

void Canvas::DrawDevicePixels(TPoint device, const Bitmap& pixels) {
  const TRect r =
      TRect::FromSize(device.x, device.y, pixels.width, pixels.height).Intersection(clip_);
  if (r.Empty()) return;
  for (int py = r.top; py < r.bottom; ++py) {
    const std::size_t at =
        static_cast<std::size_t>(py - device.y) * pixels.width + (r.left - device.x);
    if (pixels.Grey()) {
      (streaming_ ? StreamGrey : CopyGrey)(Row(py) + r.left, &pixels.grey[at], r.Width());
      continue;
    }
    const Pixel* src = &pixels.pixels[at];
    if (streaming_) {
      StreamCopy(Row(py) + r.left, src, r.Width());
    } else {
      std::copy(src, src + r.Width(), Row(py) + r.left);
    }
  }
}

}  // namespace ui
