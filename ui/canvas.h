// A software canvas: a buffer of 0x00RRGGBB pixels with a clip rectangle.
// Drawing calls take design coordinates (96 pixels per inch) relative to an
// origin; the canvas scales them to device pixels, and renders text from the
// outlines at the scaled size, so a scaled window stays sharp.
#pragma once

#include <string_view>
#include <vector>

#include "ui/bitmap.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/fonts/font_engine.h"
#include "ui/geometry.h"

namespace ui {

// A design rectangle drawn at `origin` on a canvas of `scale`, in device
// pixels: every edge rounded on its own, as the canvas maps.
TRect DeviceRect(TRect design, TPoint origin, double scale);
// The design pixel whose device span (from its rounded left edge to the
// next one) holds a device pixel: a point hits what is painted under it.
int DesignUnitAt(int device, double scale);

enum class Edge {
  RaisedButton,  // a button face that stands out: two pixels
  SunkenButton,  // a button face pressed in: two pixels
  SunkenOuter,   // a one-pixel sunken border, as a static text's
  RaisedOuter,   // a one-pixel raised border, as a menu title selected from the keyboard
};

class Canvas {
 public:
  Canvas(FontEngine& fonts, int device_width, int device_height, double scale = 1.0);
  // Draws straight into memory the caller owns and keeps alive (a window's
  // own framebuffer, rows of exactly device_width pixels), so presenting
  // needs no copy and the frame is held once.
  Canvas(FontEngine& fonts, Pixel* memory, int device_width, int device_height, double scale = 1.0);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  double Scale() const { return scale_; }
  Pixel* Row(int y) { return data_ + static_cast<std::size_t>(y) * width_; }
  const Pixel* Data() const { return data_; }
  Pixel At(int x, int y) const { return data_[static_cast<std::size_t>(y) * width_ + x]; }
  // The caller's memory drawn into, or nullptr when the canvas owns its own.
  const Pixel* External() const { return own_.empty() ? data_ : nullptr; }
  FontEngine& Fonts() { return fonts_; }

  // Where design (0, 0) lies, in design units from the buffer's corner.
  void SetOrigin(TPoint origin) { origin_ = origin; }
  TPoint Origin() const { return origin_; }
  // Clip in device pixels; drawing never leaves it.
  void SetDeviceClip(TRect clip);
  TRect DeviceClip() const { return clip_; }
  // A design rectangle (relative to the origin) in device pixels.
  TRect ToDevice(TRect design) const;
  int ToDevice(int design) const;

  // A paint of this many device pixels or more writes more than the caches
  // hold: then fills and pictures go straight to memory, which saves
  // reading each line in first (text blended over a fill reads back only
  // its edges).  A smaller paint stays in the caches, where ordinary writes
  // are faster.  EndPaint orders the streamed pixels before a present.
  static constexpr long long kStreamedArea = 1 << 20;
  void BeginPaint(TRect device) {
    streaming_ = static_cast<long long>(device.Width()) * device.Height() >= kStreamedArea;
  }
  void EndPaint();

  void FillRect(TRect r, TColor color);
  // An outline drawn inside r, pen_width design pixels thick: from r's
  // edges to those of r shrunk by the pen, each rounded as any edge.
  void FrameRect(TRect r, TColor color, int pen_width);
  // The classic halftone of two colours that a latched-down button shows.
  void FillChecker(TRect r, TColor a, TColor b);
  void DrawEdge(TRect r, Edge edge);
  // The keyboard focus's dotted outline just inside r: every other design
  // pixel of its edge in black, as the desktop draws a focus rectangle.
  void DrawFocusRect(TRect r);
  // One line of text; (x, y) is the top-left of its cell.  Clipped to clip
  // (a design rectangle) as well as the canvas clip.
  void DrawText(int x, int y, std::string_view utf8, const TFont& font, TRect clip);
  // The text's extent in design pixels.
  TSize TextExtent(const TFont& font, std::string_view utf8);
  // A bitmap at its natural size (smoothly resampled when scaled).
  void DrawBitmap(int x, int y, const Bitmap& bitmap);
  // A bitmap of device pixels, one for one, its top-left corner at a device
  // point: a picture resampled once for the scale and kept.
  void DrawDevicePixels(TPoint device, const Bitmap& pixels);

 private:
  void FillDevice(TRect device, Pixel pixel);

  FontEngine& fonts_;
  int width_;
  int height_;
  double scale_;
  std::vector<Pixel> own_;  // empty when drawing into the caller's memory
  Pixel* data_;
  TPoint origin_;
  TRect clip_;
  bool streaming_ = false;
};

}  // namespace ui
