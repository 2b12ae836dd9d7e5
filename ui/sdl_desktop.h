// The desktop's rules for the SDL back end's window, one implementation a
// platform (sdl_desktop_x11.cpp, sdl_desktop_win32.cpp): what to set before
// the video driver starts, the desktop's scale, the caption, taskbar text,
// icon and fixed frame, and the window states a fixed-size window declines.
#pragma once

#include <memory>
#include <string>

#include "ui/backend.h"

struct SDL_Window;
struct SDL_SysWMmsg;

namespace ui {

class SdlDesktop {
 public:
  SdlDesktop();
  ~SdlDesktop();
  SdlDesktop(const SdlDesktop&) = delete;
  SdlDesktop& operator=(const SdlDesktop&) = delete;

  // Before SDL_Init: hints and environment; false with one line in `error`
  // when there is no desktop to open a window on.
  bool BeforeVideo(const WindowSpec& spec, std::string& error);
  // The scale the desktop asks for the window (1 at 96 dpi).
  double Scale(SDL_Window* window);
  // Whether the platform gives the window its icon itself (from the
  // program's resources) rather than from the spec's bitmap.
  bool OwnIcon() const;
  // Once the window has its surface: everything else the spec asks for.
  void Apply(SDL_Window* window, const WindowSpec& spec);
  // Every window-system message SDL passes on (SDL_SYSWMEVENT).
  void Watch(const SDL_SysWMmsg& msg);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ui
