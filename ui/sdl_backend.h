// A real desktop window through SDL 2, with a software surface.
#pragma once

#include <string>

#include "ui/backend.h"
#include "ui/sdl_desktop.h"

struct SDL_Window;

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
  SDL_Window* window_ = nullptr;
  bool video_ = false;
  double scale_ = 1.0;
  SdlDesktop desktop_;
};

}  // namespace ui
