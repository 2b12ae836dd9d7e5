#include "bench/headless_lab.h"

#include <string>

#include "app/start.h"

namespace bench {

namespace {
std::unique_ptr<ui::HeadlessBackend> MakeScreen(ui::HeadlessBackend** out) {
  auto screen = std::make_unique<ui::HeadlessBackend>();
  *out = screen.get();
  return screen;
}
}  // namespace

HeadlessLab::HeadlessLab() : app_(MakeScreen(&screen_)) {
  form_ = &app::Start(app_);
}

bool HeadlessLab::Show() {
  std::string error;
  return app_.Show(error);
}

ui::InputEvent HeadlessLab::Mouse(ui::InputEvent::Kind kind, ClientPoint p) const {
  ui::InputEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y + form_->MenuBarHeight();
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
  return screen_->ScreenAt(x, y + form_->MenuBarHeight());
}

}  // namespace bench
