#include "ui/backends/sdl/sdl_renderer_output.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace ui {

SdlRendererOutput::~SdlRendererOutput() {
  Close();
}

void SdlRendererOutput::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
}

bool SdlRendererOutput::Open(SDL_Window* window, TSize device, std::string& error) {
  // GLES 2 is the lightest of SDL's renderers on Mesa (about 5 MiB less
  // resident than desktop GL); SDL_RENDER_DRIVER still overrides it.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_ == nullptr) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);  // any renderer that works
    renderer_ = SDL_CreateRenderer(window, -1, 0);
  }
  if (renderer_ == nullptr) {
    const std::string reason = SDL_GetError();
    error = "cannot open a window: no renderer for it (" +
            (reason.empty() ? std::string("SDL gives no reason") : reason) + ")";
    return false;
  }
  if (!Resize(device, error)) {
    error = "cannot open a window: " + error;
    return false;
  }
  return true;
}

bool SdlRendererOutput::Resize(TSize device, std::string& error) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, device.cx, device.cy);
  if (texture == nullptr) {
    const std::string reason = SDL_GetError();
    error = "no texture of " + std::to_string(device.cx) + " x " + std::to_string(device.cy) +
            " pixels (" + (reason.empty() ? std::string("SDL gives no reason") : reason) + ")";
    return false;
  }
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = texture;
  size_ = device;
  return true;
}

double SdlRendererOutput::DevicePerUnit(SDL_Window* window) const {
  int units = 0;
  int pixels = 0;
  SDL_GetWindowSize(window, &units, nullptr);
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &pixels, nullptr) != 0 ||
      units <= 0 || pixels <= 0) {
    return 1.0;
  }
  return static_cast<double>(pixels) / units;
}

void SdlRendererOutput::Present(const Canvas& canvas, const std::vector<TRect>& rects) {
  if (texture_ == nullptr) return;
  const TRect bounds{0, 0, std::min(size_.cx, canvas.Width()), std::min(size_.cy, canvas.Height())};
  for (const TRect& area : rects) {
    const TRect r = area.Intersection(bounds);
    if (r.Empty()) continue;
    const SDL_Rect dst{r.left, r.top, r.Width(), r.Height()};
    const Pixel* src = canvas.Data() + static_cast<std::size_t>(r.top) * canvas.Width() + r.left;
    SDL_UpdateTexture(texture_, &dst, src, canvas.Width() * static_cast<int>(sizeof(Pixel)));
  }
  Redraw();
}

void SdlRendererOutput::Redraw() {
  if (texture_ == nullptr) return;
  // The back buffer holds nothing after a present: the whole frame each
  // time, the texture one to one at the corner, black where the window is
  // larger than its content (a kiosk's full screen).
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect whole{0, 0, size_.cx, size_.cy};
  SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
  SDL_RenderPresent(renderer_);
}

}  // namespace ui
