// The whole program in a headless window, driven as a user drives it:
// mouse events go through the application's dispatch path, and what the
// screen shows is read back from the presented pixels.
#pragma once

#include <string>

#include "app/form1.h"
#include "panel/panel_items.h"
#include "ui/application.h"
#include "ui/backends/headless_backend.h"

namespace testing_support {

// Where a click on an input button lands: the middle of its designed box.
inline constexpr ui::TPoint kD = ui::CentreOf(panel::kJ.Spec());
inline constexpr ui::TPoint kC = ui::CentreOf(panel::kSpeedButton1.Spec());
inline constexpr ui::TPoint kR = ui::CentreOf(panel::kK.Spec());

class LabWindow {
 public:
  explicit LabWindow(double scale = 1.0);

  ui::TApplication& App() { return app_; }
  app::TForm1& Form() { return *form_; }
  ui::HeadlessBackend& Screen() { return *screen_; }
  const ui::HeadlessBackend& Screen() const { return *screen_; }

  // Mouse input at client coordinates (design pixels).
  void Press(int x, int y, ui::MouseButton button = ui::MouseButton::Left, int clicks = 1);
  void Release(int x, int y, ui::MouseButton button = ui::MouseButton::Left);
  void Move(int x, int y);
  void Click(int x, int y, ui::MouseButton button = ui::MouseButton::Left);
  void Click(ui::TPoint p, ui::MouseButton button = ui::MouseButton::Left) {
    Click(p.x, p.y, button);
  }
  void DoubleClick(int x, int y);
  // Mouse input at surface coordinates (menu bar included).
  void PressSurface(int x, int y);
  void ReleaseSurface(int x, int y);
  void ClickSurface(int x, int y);
  void Key(ui::Key key);
  // A key going down with modifiers held, and a key let go.
  void KeyDown(ui::Key key, ui::KeyModifiers modifiers = {}, char32_t character = 0);
  void KeyUp(ui::Key key);
  void Send(const ui::InputEvent& event);
  // The window moved to an output of `scale`, told as the back end tells.
  void Rescale(double scale);

  // Stage k's indicator (1 to 8) as the window lays it out.
  ui::TRect StageBox(int stage) const;
  // What the screen shows at a client pixel (design coordinates at scale 1).
  ui::Pixel ClientPixel(int x, int y) const;
  int MenuBarHeight() const { return form_->MenuBarHeight(); }
  bool SaveScreen(const std::string& path) const { return screen_->SavePpm(path); }

 private:
  ui::InputEvent Mouse(ui::InputEvent::Kind kind, int x, int y, ui::MouseButton button,
                       int clicks) const;

  double scale_;
  ui::HeadlessBackend* screen_;
  ui::TApplication app_;
  app::TForm1* form_;
};

// Which level an indicator or button shows, read from its pixels: the
// number of red and of blue ink pixels inside its box.
enum class ShownLevel { Zero, One, Unclear };
ShownLevel LevelAt(const LabWindow& window, const ui::TRect& box);

}  // namespace testing_support
