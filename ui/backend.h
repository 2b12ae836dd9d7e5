// Where a form's window lives: a real desktop window, or memory for tests.
// Both deliver input through the same InputEvent and take finished pixels
// through Present.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/events.h"
#include "ui/geometry.h"

namespace ui {

// The window's own pixels: 0x00RRGGBB rows without padding.  `made` counts
// how often they were made anew: new pixels may come at the old address.
struct WindowPixels {
  Pixel* memory = nullptr;
  unsigned long made = 0;
  friend bool operator==(const WindowPixels&, const WindowPixels&) = default;
};

struct WindowSpec {
  std::string title;      // the window's caption, UTF-8
  std::string icon_name;  // the application's title, for the taskbar
  std::string wm_class;   // the program's class for the desktop
  std::string app_id;     // its launcher's name (empty: the class)
  TPoint position;        // designed top-left of the frame on the screen
  TSize size;             // design pixels: menu bar and client area
  double scale = 0;       // the user's wish for a scale; 0: the desktop's
  bool minimize_box = true;
  const Bitmap* icon = nullptr;
  friend bool operator==(const WindowSpec&, const WindowSpec&) = default;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Sets what the window system's libraries read from the process's
  // environment when they start.  Called before any other thread runs (the
  // environment may not change beside one); Open sets it too.
  virtual void PrepareEnvironment(const WindowSpec& /*spec*/) {}
  // Once no other thread of the start runs: gives back what
  // PrepareEnvironment set for the start only.
  virtual void ReleaseEnvironment() {}
  // Opens the window; on failure returns false with one line in `error`.
  // Calls OnScaleKnown, if set, as soon as the scale is fixed and before
  // the window is shown, so work at that scale can start beside the rest.
  virtual bool Open(const WindowSpec& spec, std::string& error) = 0;
  std::function<void(double)> OnScaleKnown;
  // The scale of device pixels to design pixels, fixed once Open succeeds
  // until the back end delivers a Rescaled event.
  virtual double Scale() const = 0;
  // Shows the given device rectangles of the finished canvas.
  virtual void Present(const Canvas& canvas, const std::vector<TRect>& rects) = 0;
  // The window's own pixels, when they are exactly `width` pixels by
  // `height` rows, for a canvas to draw into; no memory otherwise.
  virtual WindowPixels Framebuffer(int /*width*/, int /*height*/) { return {}; }
  // Waits for the next event; false when none will come any more.
  virtual bool WaitEvent(InputEvent& event) = 0;
  // Where the platform runs the event loop itself and calls the program
  // back on each event (a browser page): from now on every event goes to
  // `handle` as it comes, and the thread is given back to the platform, so
  // this does not return there.  False where the program waits for its
  // events itself (WaitEvent).
  virtual bool HandEventsTo(std::function<void(const InputEvent&)> /*handle*/) { return false; }
  // From any thread: queues an event for WaitEvent to deliver, waking it.
  // False when the window is not open to take it (or the back end takes
  // no events from outside).
  virtual bool Post(const InputEvent& /*event*/) { return false; }
  // Takes the window off the screen now, before whatever else the end
  // waits for; nothing is presented or delivered afterwards.
  virtual void CloseWindow() {}
};

}  // namespace ui
