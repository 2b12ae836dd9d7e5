// The X11 desktop's rules for the program's window, beside the SDL back end:
// ICCCM and EWMH texts, Motif hints for a fixed-size window, the window
// states it declines, the desktop's scale, what X errors mean to the
// program, and why a display could not be opened.  Free functions over a
// display and a window, so the back end stays SDL and nothing else.
#pragma once

#include <string>

#include "ui/events.h"
#include "ui/geometry.h"
#include "ui/window_placement.h"

struct _XDisplay;
union _XEvent;

namespace ui::x11 {

struct XWindowRef {
  _XDisplay* display = nullptr;
  unsigned long window = 0;  // an X window id (XID)
};

// Before the video driver starts: the program's class for the desktop, no
// compose table (nothing here takes typed text), and no pointer grab of
// SDL's on a press.
void PrepareEnvironment(const std::string& wm_class);

// The caption and the taskbar's title as every generation of desktop reads
// them, and a fixed size without maximise (and without minimise unless
// `minimize_box`).
void ApplyWindowRules(XWindowRef window, const std::string& title, const std::string& icon_name,
                      bool minimize_box);

// On any X event: when the window manager put the window into full screen
// or maximised it, asks it to take that state off again.
void DeclineStates(XWindowRef window, const _XEvent& event);

// What X calls the key of a KeyPress or KeyRelease: keysym, keycode,
// modifier state, time and the text it types (or the keysym's name, as
// toolkits tell screen readers); keysym 0 for any other event.
DesktopKey KeyOf(const _XEvent& event);

// The desktop's wish for a scale, from the Xft.dpi resource.
double DesktopScale(_XDisplay* display);

// The current desktop's work area (_NET_WORKAREA): the screen less what the
// panels reserve.  Empty when the window manager publishes none.
TRect WorkArea(_XDisplay* display);

// The frame the window manager will put round the window, asked for before
// the window is mapped (_NET_REQUEST_FRAME_EXTENTS).  Zeros when there is
// no window manager or it does not answer.
FrameExtents RequestFrameExtents(XWindowRef window);
// Before any display is opened: an X protocol error on a window the program
// has let go is no failure and is dropped; any other is reported once, in
// one line, and the session goes on; only a lost connection ends the
// process (status 1, one line).
void InstallErrorHandlers();

// Before a window of the program's is destroyed: errors on it from then on
// are late news of requests that were already on their way.
void LetGo(unsigned long window);

// Why the display `name` (DISPLAY's value) could not be opened, as the
// rest of one line: "cannot open display :9: no X server there".
std::string DescribeUnreachableDisplay(const char* name);

// The colour depth of the display's default screen, in bits.
int ScreenDepth(_XDisplay* display);

}  // namespace ui::x11
