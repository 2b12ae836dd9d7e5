// The whole program in a headless window, for timing: the same start-up
// as the real program, with input sent through the application's dispatch
// path and the presented screen read back.
#pragma once

#include <memory>

#include "app/form1.h"
#include "panel/panel_items.h"
#include "ui/application.h"
#include "ui/backends/headless_backend.h"

namespace bench {

// Client coordinates of the controls the benchmarks click: the middle of
// each button's designed box.
using ClientPoint = ui::TPoint;
inline constexpr ClientPoint kButtonD = ui::CentreOf(panel::kJ.Spec());
inline constexpr ClientPoint kButtonC = ui::CentreOf(panel::kSpeedButton1.Spec());
inline constexpr ClientPoint kButtonR = ui::CentreOf(panel::kK.Spec());

class HeadlessLab {
 public:
  // Creates the application and the main form for a window at `scale`;
  // Show() paints the first frame.  `in_place` draws straight into the
  // screen, as the real back end draws into the window's surface.
  explicit HeadlessLab(double scale = 1.0, bool in_place = false);

  bool Show();
  ui::TApplication& App() { return app_; }
  app::TForm1& Form() { return *form_; }
  const ui::HeadlessBackend& Screen() const { return *screen_; }

  void Press(ClientPoint p);
  void Release(ClientPoint p);
  void Click(ClientPoint p) {
    Press(p);
    Release(p);
  }
  void Send(const ui::InputEvent& event) { app_.Dispatch(event); }
  // What the screen shows under the middle of a client pixel (design
  // coordinates).
  ui::Pixel ClientPixel(int x, int y) const;
  double Scale() const { return scale_; }

 private:
  ui::InputEvent Mouse(ui::InputEvent::Kind kind, ClientPoint p) const;

  double scale_;
  ui::HeadlessBackend* screen_ = nullptr;
  ui::TApplication app_;
  app::TForm1* form_ = nullptr;
};

}  // namespace bench
