// A real desktop window through SDL 2, with a software surface.
#pragma once

#include <string>

#include "ui/backend.h"
#include "ui/x11_desktop.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace ui {

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  void PrepareEnvironment(const WindowSpec& spec) override;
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
  bool environment_prepared_ = false;
  double scale_ = 1.0;
  // The X window under SDL's, kept to watch the states the window manager
  // sets on it.
  x11::XWindowRef x_window_;
};

}  // namespace ui
