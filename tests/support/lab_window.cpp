/*
 * Runs the application on a headless screen, turns design-pixel input into device-pixel events and
 * reads levels back from the screen. The input helpers all end in Send, which hands the event to
 * the application's dispatch. Client helpers add the menu bar's height to y first, while the
 * Surface ones take y as it is. Input and pixel reads both map through scale_, so it has to match
 * the screen's own scale.
 */
#include "tests/support/lab_window.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "app/start.h"

namespace testing_support {

namespace {
// Ownership leaves with the return value; the raw pointer left in out is how the window still
// reaches the screen.
std::unique_ptr<ui::HeadlessBackend> MakeScreen(double scale, ui::HeadlessBackend** out) {
  auto screen = std::make_unique<ui::HeadlessBackend>(scale);
  *out = screen.get();
  return screen;
}
}  // namespace

// screen_ has to be declared before app_: its nullptr is set first, then MakeScreen fills it while
// app_ is being built. In the other order the nullptr would wipe out the pointer.
LabWindow::LabWindow(double scale)
    : scale_(scale), screen_(nullptr), app_(MakeScreen(scale, &screen_)) {
  form_ = &app::Start(app_);
  std::string error;
  if (!app_.Show(error)) throw std::runtime_error(error);
}

ui::InputEvent LabWindow::Mouse(ui::InputEvent::Kind kind, int x, int y, ui::MouseButton button,
                                int clicks) const {
  ui::InputEvent e;
  e.kind = kind;
  // Aims at the centre of the design pixel: x = 10 at scale 1.5 gives 15.75, so device pixel 15.
  // floor keeps x = -1 outside the window, where a plain cast would turn -0.5 into 0.
  e.x = static_cast<int>(std::floor((x + 0.5) * scale_));
  e.y = static_cast<int>(std::floor((y + 0.5) * scale_));
  e.button = button;
  e.clicks = clicks;
  return e;
}

void LabWindow::Send(const ui::InputEvent& event) {
  app_.Dispatch(event);
}

void LabWindow::Rescale(double scale) {
  scale_ = scale;
  // The screen takes the new scale before the event goes out, so whatever handles Rescaled already
  // finds it in place.
  screen_->Rescale(scale);
  ui::InputEvent rescaled;
  rescaled.kind = ui::InputEvent::Kind::Rescaled;
  Send(rescaled);
}

void LabWindow::Press(int x, int y, ui::MouseButton button, int clicks) {
  Send(Mouse(ui::InputEvent::Kind::MouseDown, x, y + MenuBarHeight(), button, clicks));
}

void LabWindow::Release(int x, int y, ui::MouseButton button) {
  Send(Mouse(ui::InputEvent::Kind::MouseUp, x, y + MenuBarHeight(), button, 1));
}

void LabWindow::Move(int x, int y) {
  Send(Mouse(ui::InputEvent::Kind::MouseMove, x, y + MenuBarHeight(), ui::MouseButton::Left, 1));
}

void LabWindow::Click(int x, int y, ui::MouseButton button) {
  Press(x, y, button);
  Release(x, y, button);
}

void LabWindow::DoubleClick(int x, int y) {
  Press(x, y);
  Release(x, y);
  // Only the second press carries the count of 2, after a complete single click.
  Press(x, y, ui::MouseButton::Left, 2);
  Release(x, y);
}

void LabWindow::PressSurface(int x, int y) {
  Send(Mouse(ui::InputEvent::Kind::MouseDown, x, y, ui::MouseButton::Left, 1));
}

void LabWindow::ReleaseSurface(int x, int y) {
  Send(Mouse(ui::InputEvent::Kind::MouseUp, x, y, ui::MouseButton::Left, 1));
}

void LabWindow::ClickSurface(int x, int y) {
  PressSurface(x, y);
  ReleaseSurface(x, y);
}

void LabWindow::Key(ui::Key key) {
  KeyDown(key);
}

void LabWindow::KeyDown(ui::Key key, ui::KeyModifiers modifiers, char32_t character) {
  ui::InputEvent e;
  e.kind = ui::InputEvent::Kind::KeyDown;
  e.key = key;
  e.modifiers = modifiers;
  e.character = character;
  Send(e);
}

void LabWindow::KeyUp(ui::Key key) {
  ui::InputEvent e;
  e.kind = ui::InputEvent::Kind::KeyUp;
  e.key = key;
  Send(e);
}

ui::TRect LabWindow::StageBox(int stage) const {
  const ui::TStaticText* const stages[] = {form_->Q1, form_->Q2, form_->Q3, form_->Q4,
                                           form_->Q5, form_->Q6, form_->Q7, form_->Q8};
  // Stages count from 1 and the index is not checked, so stage must be 1 to 8.
  return stages[stage - 1]->BoundsRect();
}

ui::Pixel LabWindow::ClientPixel(int x, int y) const {
  // The bar is added before scaling, as in Press, so a read hits the same device pixel as a click
  // at x, y.
  return screen_->ScreenAt(static_cast<int>(std::floor((x + 0.5) * scale_)),
                           static_cast<int>(std::floor((y + MenuBarHeight() + 0.5) * scale_)));
}

ShownLevel LevelAt(const LabWindow& window, const ui::TRect& box) {
  int red = 0;
  int blue = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const ui::Pixel p = window.ClientPixel(x, y);
      const int r = static_cast<int>(ui::PixelR(p));
      const int g = static_cast<int>(ui::PixelG(p));
      const int b = static_cast<int>(ui::PixelB(p));
      if (r > 150 && g < 100 && b < 100) ++red;
      if (b > 150 && r < 100 && g < 100) ++blue;
    }
  }
  // Blended edge pixels such as 200,120,120 count for neither colour. Twelve red and one blue give
  // Unclear, as does an empty box.
  if (red >= 5 && blue == 0) return ShownLevel::One;
  if (blue >= 5 && red == 0) return ShownLevel::Zero;
  return ShownLevel::Unclear;
}

}  // namespace testing_support
