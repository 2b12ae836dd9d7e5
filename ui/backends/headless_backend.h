// A window in memory: events are queued by the caller, and presented
// pixels land in a screen buffer that tests read back (and may save).
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "ui/backend.h"

namespace ui {

class HeadlessBackend : public Backend {
 public:
  // Tests read what was presented from a screen of its own, so a missed
  // present shows.  `in_place` makes the screen the canvas's memory
  // instead, as a real window's surface is: presenting then copies
  // nothing (for timing the program's own work).
  explicit HeadlessBackend(double scale = 1.0, bool in_place = false)
      : scale_(scale), in_place_(in_place) {}

  bool Open(const WindowSpec& spec, std::string& error) override;
  double Scale() const override { return scale_; }
  void Present(const Canvas& canvas, const std::vector<TRect>& rects) override;
  WindowPixels Framebuffer(int width, int height) override;
  // The queued events in order; false once none is left.
  bool WaitEvent(InputEvent& event) override;
  bool Post(const InputEvent& event) override;

  void Queue(const InputEvent& event) { Post(event); }
  // The window moved to an output of another scale: its screen is made
  // anew at that scale, unpainted, until the program has the Rescaled
  // event the caller delivers.
  void Rescale(double scale);

  const WindowSpec& Spec() const { return spec_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // What the screen shows at a device pixel of the window's surface.
  Pixel ScreenAt(int x, int y) const { return screen_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::vector<Pixel>& Screen() const { return screen_; }
  // What a covered or minimised window shows before its program answers
  // the Expose: the screen unpainted again.
  void LoseScreen();
  // Device pixels presented so far, summed over every Present.
  long long PresentedPixels() const { return presented_pixels_; }
  int PresentCount() const { return present_count_; }
  bool SavePpm(const std::string& path) const;

 private:
  double scale_;
  bool in_place_;
  WindowSpec spec_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> screen_;
  std::mutex queue_mutex_;
  std::deque<InputEvent> queue_;
  long long presented_pixels_ = 0;
  int present_count_ = 0;
};

}  // namespace ui
