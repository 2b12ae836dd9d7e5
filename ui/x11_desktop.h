// The X11 desktop's rules for the program's window, beside the SDL back end:
// ICCCM and EWMH texts, Motif hints for a fixed-size window, the window
// states it declines, and the desktop's scale.  Free functions over a
// display and a window, so the back end stays SDL and nothing else.
#pragma once

#include <string>

struct _XDisplay;
union _XEvent;

namespace ui::x11 {

struct XWindowRef {
  _XDisplay* display = nullptr;
  unsigned long window = 0;  // an X window id (XID)
};

// Before the video driver starts: the program's class for the desktop, no
// compose table (nothing here takes typed text), and no session bus started
// where none runs.
void PrepareEnvironment(const std::string& wm_class);

// The caption and the taskbar's title as every generation of desktop reads
// them, and a fixed size without maximise (and without minimise unless
// `minimize_box`).
void ApplyWindowRules(XWindowRef window, const std::string& title, const std::string& icon_name,
                      bool minimize_box);

// On any X event: when the window manager put the window into full screen
// or maximised it, asks it to take that state off again.
void DeclineStates(XWindowRef window, const _XEvent& event);

// The desktop's wish for a scale, from the Xft.dpi resource.
double DesktopScale(_XDisplay* display);

}  // namespace ui::x11
