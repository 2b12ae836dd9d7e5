// A real desktop window through SDL 2, with a software surface.
#pragma once

#include <string>

#include "ui/backend.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace ui {

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  bool Open(const WindowSpec& spec, std::string& error) override;
  double Scale() const override { return scale_; }
  void Present(const Canvas& canvas, const std::vector<TRect>& rects) override;
  Pixel* Framebuffer(int width, int height) override;
  bool WaitEvent(InputEvent& event) override;

 private:
  void SetDesktopProperties(const WindowSpec& spec);
  double ReadDesktopScale();
  void WatchWindowState(const SDL_SysWMmsg& msg);

  SDL_Window* window_ = nullptr;
  bool video_ = false;
  double scale_ = 1.0;
  // The X window under SDL's, kept to watch the states the window manager
  // sets on it (X types held as plain integers, so Xlib stays out of here).
  void* x_display_ = nullptr;
  unsigned long x_window_ = 0;
  unsigned long net_wm_state_ = 0;
};

// The desktop's wish for a scale, from an X resource database string
// ("Xft.dpi: 144" asks for 1.5).  1 when it says nothing usable.
double ScaleFromXResources(const std::string& resources);

}  // namespace ui
