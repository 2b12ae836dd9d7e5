/*
 * Runs the program's own start-up against a headless screen, turning client design coordinates
 * into device pixels both for the mouse events it sends and for the pixels it reads back.
 */
#include "bench/headless_lab.h"

#include <cmath>
#include <string>

#include "app/start.h"

namespace bench {

namespace {
// The caller gets ownership; the pointer left in `out` is a borrowed one, good only while that
// owner keeps the backend.
std::unique_ptr<ui::HeadlessBackend> MakeScreen(double scale, bool in_place,
                                                ui::HeadlessBackend** out) {
  auto screen = std::make_unique<ui::HeadlessBackend>(scale, in_place);
  *out = screen.get();
  return screen;
}
}  // namespace

// `screen_` must stay declared before `app_`, or its null initialiser would wipe the pointer
// MakeScreen stores.
HeadlessLab::HeadlessLab(double scale, bool in_place)
    : scale_(scale), app_(MakeScreen(scale, in_place, &screen_)) {
  form_ = &app::Start(app_);
}

bool HeadlessLab::Show() {
  std::string error;
  return app_.Show(error);
}

ui::InputEvent HeadlessLab::Mouse(ui::InputEvent::Kind kind, ClientPoint p) const {
  ui::InputEvent e;
  e.kind = kind;
  // The device pixel under the middle of the design pixel.
  e.x = static_cast<int>(std::floor((p.x + 0.5) * scale_));
  // The bar's height is added before scaling: at scale 2, y 10 under a 20-pixel bar gives 61.
  e.y = static_cast<int>(std::floor((p.y + form_->MenuBarHeight() + 0.5) * scale_));
  e.button = ui::MouseButton::Left;
  e.clicks = 1;
  return e;
}

void HeadlessLab::Press(ClientPoint p) {
  Send(Mouse(ui::InputEvent::Kind::MouseDown, p));
}

void HeadlessLab::Release(ClientPoint p) {
  Send(Mouse(ui::InputEvent::Kind::MouseUp, p));
}

ui::Pixel HeadlessLab::ClientPixel(int x, int y) const {
  return screen_->ScreenAt(
      static_cast<int>(std::floor((x + 0.5) * scale_)),
      static_cast<int>(std::floor((y + form_->MenuBarHeight() + 0.5) * scale_)));
}

}  // namespace bench
