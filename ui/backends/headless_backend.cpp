/*
 * Stands in for a desktop window with a pixel vector as the screen and a locked queue as the
 * input. Opening or rescaling sizes the screen, and presenting copies canvas rectangles into it
 * unless the canvas already draws there. Waiting never blocks, so a message loop on this back end
 * ends once the queue runs dry.
 */
#include "ui/backends/headless_backend.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ui {

bool HeadlessBackend::Open(const WindowSpec& spec, std::string& /*error*/) {
  spec_ = spec;
  // Rounded just as TApplication::Show rounds its canvas, so the two sizes agree and Framebuffer
  // can match: 101 design pixels at 1.5 give 152 in both.
  width_ = static_cast<int>(std::lround(spec.size.cx * scale_));
  height_ = static_cast<int>(std::lround(spec.size.cy * scale_));
  LoseScreen();
  if (OnScaleKnown) OnScaleKnown(scale_);
  return true;
}

void HeadlessBackend::Rescale(double scale) {
  scale_ = scale;
  width_ = static_cast<int>(std::lround(spec_.size.cx * scale_));
  height_ = static_cast<int>(std::lround(spec_.size.cy * scale_));
  LoseScreen();
}

void HeadlessBackend::LoseScreen() {
  // An unpainted screen is magenta, so a missed repaint shows in tests.
  screen_.assign(static_cast<std::size_t>(width_) * height_, MakePixel(255, 0, 255));
}

WindowPixels HeadlessBackend::Framebuffer(int width, int height) {
  if (!in_place_ || width != width_ || height != height_) return {};
  return {screen_.data(), 0};
}

void HeadlessBackend::Present(const Canvas& canvas, const std::vector<TRect>& rects) {
  ++present_count_;
  for (const TRect& area : rects) {
    // Clipped to both sizes because after Rescale the canvas may still have the old one; the copy
    // must not run past either buffer.
    const TRect r = area.Intersection(
        {0, 0, std::min(width_, canvas.Width()), std::min(height_, canvas.Height())});
    if (r.Empty()) continue;
    // Counted before the in-place check, so both modes report the same total; overlapping
    // rectangles count twice.
    presented_pixels_ += static_cast<long long>(r.Width()) * r.Height();
    if (canvas.Data() == screen_.data()) continue;  // drawn in place
    const auto row_bytes = static_cast<std::size_t>(r.Width()) * sizeof(Pixel);
    // Row by row, since screen and canvas widths may differ.
    for (int y = r.top; y < r.bottom; ++y) {
      std::memcpy(&screen_[static_cast<std::size_t>(y) * width_ + r.left],
                  canvas.Data() + static_cast<std::size_t>(y) * canvas.Width() + r.left, row_bytes);
    }
  }
}

bool HeadlessBackend::Post(const InputEvent& event) {
  const std::lock_guard lock(queue_mutex_);
  queue_.push_back(event);
  return true;
}

bool HeadlessBackend::WaitEvent(InputEvent& event) {
  const std::lock_guard lock(queue_mutex_);
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

bool HeadlessBackend::SavePpm(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", width_, height_);
  for (Pixel p : screen_) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(PixelR(p)),
                                  static_cast<unsigned char>(PixelG(p)),
                                  static_cast<unsigned char>(PixelB(p))};
    std::fwrite(rgb, 1, 3, f);
  }
  return std::fclose(f) == 0;
}

}  // namespace ui
