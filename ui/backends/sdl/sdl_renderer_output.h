// The window's pixels through an SDL_Renderer: a streaming texture of the
// window's device pixels, copied one to one into the window's corner.  For
// video drivers with no software window surface (SDL 2.26's Wayland), and
// crisp on a scaled output, where a surface at the window's logical size
// would be stretched by the compositor.
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace ui {

class SdlRendererOutput {
 public:
  SdlRendererOutput() = default;
  SdlRendererOutput(const SdlRendererOutput&) = delete;
  SdlRendererOutput& operator=(const SdlRendererOutput&) = delete;
  ~SdlRendererOutput();

  // A renderer for the window and a texture of `device` pixels; on failure
  // false with the reason in `error`.
  bool Open(SDL_Window* window, TSize device, std::string& error);
  bool IsOpen() const { return texture_ != nullptr; }
  // A texture of `device` pixels in place of the one there; on failure
  // false with the reason in `error`, the old one kept.
  bool Resize(TSize device, std::string& error);
  // Lets the renderer go; before the window does.
  void Close();
  // Device pixels per unit of the window's size (the output's scale).
  double DevicePerUnit(SDL_Window* window) const;
  // Updates the given device rectangles of the texture and shows the frame.
  void Present(const Canvas& canvas, const std::vector<TRect>& rects);
  // Shows the last frame again (the window's contents were lost).
  void Redraw();

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  TSize size_;
};

}  // namespace ui
