// An independent model of what the student sees: the register's eleven
// levels as plain bits, and the pointer rules around them (a left press on
// a button captures the mouse; only a release inside that same button is a
// click; the open menu eats every press and a press outside it only closes
// it; "Выход" ends the program).
#pragma once

#include <array>
#include <string>

#include "tests/storm/storm_geometry.h"
#include "ui/events.h"

namespace storm {

class ReferenceModel {
 public:
  enum Line { D, C, R, Q1 };  // Q1..Q8 are Q1 + 0..7
  enum class Held { None, D, C, R, Other };
  enum class Menu { Closed, Open, Tracking };

  explicit ReferenceModel(const StormGeometry& geometry) : geometry_(geometry) {}

  bool Level(int line) const { return levels_[line]; }
  Held Captured() const { return held_; }
  bool MenuOpen() const { return menu_ != Menu::Closed; }
  bool Ended() const { return ended_; }
  // Set when an event lands where the model has no rule (a generator fault).
  const std::string& Unmodelled() const { return unmodelled_; }

  void Apply(const ui::InputEvent& e) {
    using Kind = ui::InputEvent::Kind;
    if (ended_) return;
    switch (e.kind) {
      case Kind::Close:
        ended_ = true;
        return;
      case Kind::Expose:
        return;
      case Kind::KeyDown:
        if (e.key == ui::Key::Escape) menu_ = Menu::Closed;
        return;
      default:
        break;
    }
    const Region where = geometry_.Classify({e.x, e.y}, MenuOpen());
    if (where == Region::Unmodelled) {
      unmodelled_ = "point " + std::to_string(e.x) + "," + std::to_string(e.y);
      return;
    }
    const bool left = e.button == ui::MouseButton::Left;
    if (e.kind == Kind::MouseMove) return;  // moving never changes a level
    if (e.kind == Kind::MouseDown) {
      Press(where, left);
    } else {
      Release(where, left);
    }
  }

 private:
  void Press(Region where, bool left) {
    if (held_ != Held::None) return;  // the captured control gets it; no level moves
    if (MenuOpen()) {
      // "Файл" again closes; inside the popup tracks; anywhere else dismisses.
      menu_ = where == Region::ExitItem ? Menu::Tracking : Menu::Closed;
      return;
    }
    if (where == Region::File) {
      menu_ = Menu::Tracking;
      return;
    }
    if (where == Region::Bar || !left) return;
    switch (where) {
      case Region::ButtonD:
        held_ = Held::D;
        break;
      case Region::ButtonC:
        held_ = Held::C;
        break;
      case Region::ButtonR:
        held_ = Held::R;
        break;
      case Region::OtherControl:
        held_ = Held::Other;
        break;
      default:
        break;  // bare form: nothing takes the press
    }
  }

  void Release(Region where, bool left) {
    if (held_ != Held::None) {
      if (!left) return;
      const Held was = held_;
      held_ = Held::None;
      if (was == Held::D && where == Region::ButtonD) ClickD();
      if (was == Held::C && where == Region::ButtonC) ClickC();
      if (was == Held::R && where == Region::ButtonR) ClickR();
      return;
    }
    if (!MenuOpen()) return;  // a release that no press began is nothing
    if (where == Region::ExitItem) {
      menu_ = Menu::Closed;
      ended_ = true;
    } else if (where == Region::File) {
      menu_ = Menu::Open;
    } else if (menu_ == Menu::Tracking) {
      menu_ = Menu::Closed;  // dragged off the menu and let go
    }
  }

  void ClickD() { levels_[D] = !levels_[D]; }
  void ClickC() {
    levels_[C] = !levels_[C];
    if (!levels_[C] || levels_[R]) return;  // falling edge, or held in reset
    for (int k = 7; k > 0; --k) levels_[Q1 + k] = levels_[Q1 + k - 1];
    levels_[Q1] = levels_[D];
  }
  void ClickR() {
    levels_[R] = !levels_[R];
    if (!levels_[R]) return;
    for (int k = 0; k < 8; ++k) levels_[Q1 + k] = false;
  }

  const StormGeometry& geometry_;
  std::array<bool, 11> levels_{};
  Held held_ = Held::None;
  Menu menu_ = Menu::Closed;
  bool ended_ = false;
  std::string unmodelled_;
};

}  // namespace storm
