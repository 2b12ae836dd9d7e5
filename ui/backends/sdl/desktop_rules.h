// The desktop's own rules for the SDL back end's window, one set for each
// video driver SDL runs on (X11, Wayland, Windows), so that the back end
// itself is SDL and nothing else.  The back end takes the set of the driver
// it asks SDL for (SDL runs that one or none) and calls it at each step of
// making the window; the defaults are those of a desktop with no rules of
// its own (SDL's off-screen drivers).  A new desktop adds a set and its
// line in its build's table (KnownDesktops), nothing else.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "ui/backend.h"
#include "ui/backends/sdl/sdl_keys.h"
#include "ui/events.h"
#include "ui/window_placement.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace ui {

// What SDL's window is like on the desktop.
struct DesktopTraits {
  // A software surface to draw into.  Without one the window is sized in
  // desktop units, drawn through a renderer at the output's pixels, and
  // made shown (it appears with its first frame anyway).
  bool software_surface = true;
  // The desktop sends a newly mapped window an Expose: a frame sent before
  // it would only be sent again.
  bool exposes_new_windows = false;
  // The desktop's news of a newly mapped window (its frame's extents) can
  // still move it: its first frame, like every later one, waits until the
  // news waiting has been read.  Elsewhere the first frame goes at once.
  bool settles_after_mapping = false;
  // The desktop (a compositor) places the window; else the back end does.
  bool places_windows = false;
  // The window's icons come from the program's resources, in every size.
  bool icons_from_resources = false;
  // The frame round the window is drawn anew in the program when the
  // window's focus changes, and shows only with the window's next frame:
  // the last frame is sent again once the desktop's events are read.
  bool frame_drawn_on_focus = false;
  // The desktop runs the event loop and calls the program back on each
  // event (a browser page): the program's thread is to return to it.
  bool calls_back = false;
};

// How the window's events are read once its rules are applied.
struct WindowEvents {
  Letters letters = Letters::FromKeys;
  // TakeSystemEvent wants SDL's window-system events.
  bool system_events = false;
};

// The steps of the window's making that can fail.
enum class StartStep { Video, Window, Surface };

class DesktopRules {
 public:
  virtual ~DesktopRules() = default;
  virtual DesktopTraits Traits() const { return {}; }
  // Before any other thread runs and before the video starts: what the
  // desktop's libraries read from the environment.
  virtual void PrepareEnvironment(const WindowSpec& /*spec*/) {}
  // Just before SDL starts its video: the desktop's hints, and whatever
  // makes a start hopeless, said in `error` (false then).
  virtual bool BeforeVideo(std::string& /*error*/) { return true; }
  // The window is made, without its surface yet.
  virtual void WindowMade(SDL_Window* /*window*/) {}
  // What the desktop offers the window for PlaceWindow, over what SDL knows
  // in `facts` already (the display's bounds, device pixels per unit, a
  // wish of 1): its scale and its work area.
  virtual void GatherFacts(SDL_Window* /*window*/, PlacementRequest& /*facts*/) {}
  // The frame the desktop will put round the window as it is now.
  virtual FrameExtents Frame(SDL_Window* /*window*/) { return {}; }
  // Once the window's surface exists, before it is shown: the desktop's
  // rules for a fixed window.  `post` queues an event for the window; a
  // Rescaled posted says the desktop's wish for the scale may have changed
  // (GatherFacts tells it): the back end chooses the scale anew and
  // delivers Rescaled only when the scale changed.
  virtual WindowEvents ApplyWindowRules(SDL_Window* /*window*/, const WindowSpec& /*spec*/,
                                        std::function<void(const InputEvent&)> /*post*/) {
    return {};
  }
  // One of SDL's window-system events (where ApplyWindowRules asked for them).
  virtual void TakeSystemEvent(const SDL_SysWMmsg& /*message*/) {}
  // What the desktop itself called the key of SDL's next key press (or
  // release), for assistive technology; nothing where it says nothing.
  virtual DesktopKey TakeHeardKey(bool /*release*/) { return {}; }
  // Where the desktop calls back (DesktopTraits::calls_back): gives the
  // thread back to it, the program's state left as it is; does not return.
  virtual void ReturnToDesktop() {}
  // Just before the window is destroyed.
  virtual void WindowClosing() {}
  // The line for a failed step; `sdl_reason` is SDL's own ("cannot open a
  // window: …"), which stands unless the desktop knows better.
  virtual std::string DescribeFailure(StartStep /*step*/, const std::string& sdl_reason) {
    return sdl_reason;
  }
};

// A desktop this build knows: SDL's name for its video driver, whether the
// environment has one to connect to, and its rules.
struct Desktop {
  const char* driver;
  bool (*there)();
  std::unique_ptr<DesktopRules> (*rules)();
};

// This build's desktops, the preferred first: where SDL_VIDEODRIVER names
// no driver, the first one there is the one asked for.
std::span<const Desktop> KnownDesktops();

}  // namespace ui
