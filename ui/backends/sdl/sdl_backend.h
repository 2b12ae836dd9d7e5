// A real desktop window through SDL 2: a software surface where the video
// driver has one (X11, Windows), else a renderer at the output's pixels
// (Wayland).  Each desktop's own rules come from desktop_rules.h.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/backends/sdl/desktop_rules.h"
#include "ui/backends/sdl/sdl_keys.h"
#include "ui/backends/sdl/sdl_renderer_output.h"
#include "ui/process.h"
#include "ui/window_placement.h"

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
  bool HandEventsTo(std::function<void(const InputEvent&)> handle) override;
  bool Post(const InputEvent& event) override;
  void CloseWindow() override;

 private:
  // Takes the rules of SDL's video driver `driver` (a desktop's, or none).
  void TakeRulesOf(const std::string& driver);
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
  // SDL's event filter: hands the window-system events SDL passes on to
  // the desktop's rules, keeps the rest.
  static int TakeSystemEvents(void* self, SDL_Event* event);
  // SDL's event `e` as the layer's, false for one that means nothing here.
  bool Translate(const SDL_Event& e, InputEvent& out);
  // SDL's event filter where the desktop calls back: each event is handed
  // on as it comes (those it brings about after it, in turn), none queued.
  static int HandOn(void* self, SDL_Event* event);
  // Sends the areas presented since the last frame went out.
  void SendHeldFrame();
  // Shows the last frame again once no event waits (frame_drawn_on_focus).
  void ResendFrame();
  // Without a software surface: when the window's pixels per unit changed
  // (it went to an output of another scale), the scale anew for them and
  // a texture of that size; false when nothing changed.
  bool Rescale();
  // The scale chosen anew, as at start, for what the desktop offers now,
  // and the window sized for it; false when it stays (with a software
  // surface) or the texture cannot be made.
  bool ChooseScaleAnew();

  SDL_Window* window_ = nullptr;
  WindowSpec spec_;  // the window as asked for
  bool video_ = false;
  bool environment_prepared_ = false;
  std::optional<process::NoBusOfOurOwn> no_bus_;
  // The rules of the desktop SDL runs on, and the driver they are for.
  std::unique_ptr<DesktopRules> rules_;
  std::string rules_driver_;
  DesktopTraits traits_;
  double scale_ = 1.0;
  double device_per_unit_ = 1.0;  // the output's scale, without a surface
  SdlRendererOutput output_;      // used where there is no software surface
  // SDL's event type for events posted from other threads; 0 until the
  // window is open.
  std::atomic<unsigned> posted_type_{0};
  // Presented areas not yet sent to the screen, and whether the screen
  // shows the window yet.
  std::vector<SDL_Rect> held_;
  unsigned long surfaces_made_ = 0;
  bool exposed_ = false;
  // A frame has gone to the screen since the window opened.
  bool frame_sent_ = false;
  // The desktop's frame changed since the window's last frame went out.
  bool frame_to_resend_ = false;
  // ChooseScaleAnew is resizing the window: the size change SDL reports
  // on the spot (where the desktop calls back) is the Rescaled to come.
  bool resizing_ = false;
  // Where a letter key's character comes from (the desktop's rules say).
  Letters letters_ = Letters::FromKeys;
  // Where the desktop calls back: who takes the events, those still to be
  // handed on, and whether one is being handled.
  std::function<void(const InputEvent&)> handle_;
  std::deque<InputEvent> to_hand_on_;
  bool handing_on_ = false;
};

}  // namespace ui
