// A real desktop window through SDL 2: a software surface where the video
// driver has one (X11), else a renderer at the output's pixels (Wayland).
#pragma once

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend.h"
#if defined(_WIN32)
#include "ui/win32_process.h"
#else
#include "ui/posix_process.h"
#endif
#include "ui/sdl_keys.h"
#include "ui/sdl_renderer_output.h"
#include "ui/window_placement.h"
#include "ui/x11_desktop.h"

struct SDL_Window;
struct SDL_SysWMmsg;
struct SDL_Rect;
union SDL_Event;

namespace ui {

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  void PrepareEnvironment(const WindowSpec& spec) override;
  void ReleaseEnvironment() override;
  bool Open(const WindowSpec& spec, std::string& error) override;
  double Scale() const override { return scale_; }
  void Present(const Canvas& canvas, const std::vector<TRect>& rects) override;
  WindowPixels Framebuffer(int width, int height) override;
  bool WaitEvent(InputEvent& event) override;
  bool Post(const InputEvent& event) override;
  void CloseWindow() override;

 private:
  void SetDesktopProperties(const WindowSpec& spec);
  double ReadDesktopScale();
  void WatchWindowState(const SDL_SysWMmsg& msg);
  // What the desktop offers the window: its scale and its work area (the
  // frame is asked for apart, by Frame, once the window has its size).
  PlacementRequest DesktopFacts(const WindowSpec& spec);
  // The window manager's frame around the window as it is now.
  FrameExtents Frame();
  // Resizes the window unless it has that size already.
  void Resize(TSize size);
  // Gives the hidden window the placement's size and place.
  void Place(const WindowSpec& spec, const Placement& placement);
  // A mouse coordinate of the window (desktop units) in device pixels.
  int ToDevice(int unit) const;
  // SDL's event filter: handles the X events SDL passes on, keeps the rest.
  static int TakeSystemEvents(void* self, SDL_Event* event);
  // Sends the areas presented since the last frame went out.
  void SendHeldFrame();

  SDL_Window* window_ = nullptr;
  bool video_ = false;
  bool environment_prepared_ = false;
  std::optional<posix::NoBusOfOurOwn> no_bus_;
  double scale_ = 1.0;
  bool wayland_ = false;
  double device_per_unit_ = 1.0;  // the output's scale, on Wayland
  SdlRendererOutput output_;      // used where there is no software surface
  // SDL's event type for events posted from other threads; 0 until the
  // window is open.
  std::atomic<unsigned> posted_type_{0};
  // Presented areas not yet sent to the screen, and whether the screen
  // shows the window yet.
  std::vector<SDL_Rect> held_;
  unsigned long surfaces_made_ = 0;
  bool exposed_ = false;
  // Where a letter key's character comes from (the desktop's rules say).
  Letters letters_ = Letters::FromKeys;
  // The X window under SDL's, kept to watch the states the window manager
  // sets on it.
  x11::XWindowRef x_window_;
  // The desktop's own names of the keys SDL has yet to deliver, in order
  // (heard before SDL makes its key events of them); a key event takes the
  // first of its kind.
  struct HeardKey {
    bool release;
    DesktopKey key;
  };
  std::deque<HeardKey> heard_keys_;
  DesktopKey TakeHeardKey(bool release);
};

}  // namespace ui
