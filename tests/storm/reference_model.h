// An independent model of what the student sees: the register's eleven
// levels as plain bits, and the pointer rules around them (a left press on
// a button captures the mouse; only a release inside that same button is a
// click; a left press after one that had no release, let go where the
// window heard nothing, first ends that one as a release outside the
// window; the open menu eats every press and a press outside it only
// closes it; "Выход" ends the program), and the menu's keyboard rules (F10 or a
// lone Alt selects "Файл", Down, Up or Enter opens it, Alt with its letter
// opens it at once, always with "Выход" highlighted; Enter chooses the
// highlighted item, Escape closes; no key works while a press is held), and
// the keyboard focus (D from the start; Tab and Shift+Tab go round D, C, R
// and the selected "Файл"; Space or Enter, without modifiers, clicks the
// focused button unless the menu has the keyboard or a press is held).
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
  enum class Menu { Closed, Selected, Open, Tracking };

  explicit ReferenceModel(const StormGeometry& geometry) : geometry_(geometry) {}

  bool Level(int line) const { return levels_[line]; }
  Held Captured() const { return held_; }
  bool MenuOpen() const { return menu_ == Menu::Open || menu_ == Menu::Tracking; }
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
      case Kind::Rescaled:
        return;
      case Kind::KeyDown:
        KeyDown(e);
        return;
      case Kind::KeyUp:
        KeyUp(e);
        return;
      case Kind::Deactivate:  // the keyboard went elsewhere
        alt_down_ = alt_alone_ = false;
        menu_ = Menu::Closed;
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
    if (e.kind == Kind::MouseMove) {
      // Moving never changes a level; over the open popup it highlights
      // what it is over, and nothing when it is over nothing.
      if (MenuOpen()) exit_hot_ = where == Region::ExitItem;
      return;
    }
    if (e.kind == Kind::MouseDown) {
      if (left && left_held_) Release(Region::Nothing, true);
      if (left) left_held_ = true;
      alt_alone_ = false;
      if (menu_ == Menu::Selected) menu_ = Menu::Closed;  // the press itself goes on
      Press(where, left);
    } else {
      if (left) left_held_ = false;
      Release(where, left);
    }
  }

 private:
  void Press(Region where, bool left) {
    if (held_ != Held::None) return;  // the captured control gets it; no level moves
    if (MenuOpen()) {
      // "Файл" again closes; inside the popup tracks; anywhere else dismisses.
      menu_ = where == Region::ExitItem ? Menu::Tracking : Menu::Closed;
      exit_hot_ = where == Region::ExitItem;
      return;
    }
    if (where == Region::File) {
      menu_ = Menu::Tracking;
      exit_hot_ = false;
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

  static bool NamesFile(char32_t c) {
    return c == U'\u0444' || c == U'\u0424' || c == U'f' || c == U'F';  // ф Ф f F
  }

  void OpenFromKeyboard() {
    menu_ = Menu::Open;
    exit_hot_ = true;
  }

  void KeyDown(const ui::InputEvent& e) {
    if (e.key == ui::Key::Alt) {
      if (!alt_down_) alt_alone_ = true;
      alt_down_ = true;
      return;
    }
    alt_alone_ = false;
    if (held_ != Held::None) return;
    const ui::KeyModifiers& m = e.modifiers;
    if (FocusKey(e)) return;
    if (MenuOpen()) {
      if (e.key == ui::Key::Escape || e.key == ui::Key::F10) menu_ = Menu::Closed;
      if (e.key == ui::Key::Down || e.key == ui::Key::Up) exit_hot_ = true;
      if (e.key == ui::Key::Enter && exit_hot_) {
        menu_ = Menu::Closed;
        ended_ = true;
      }
      return;
    }
    if (e.key == ui::Key::F10 && !m.Any()) {
      menu_ = menu_ == Menu::Selected ? Menu::Closed : Menu::Selected;
      return;
    }
    const bool letter_opens = m.alt ? !m.ctrl : (menu_ == Menu::Selected && !m.Any());
    if (e.key == ui::Key::Character && letter_opens) {
      if (NamesFile(e.character)) OpenFromKeyboard();
      return;
    }
    if (menu_ != Menu::Selected) return;
    if (e.key == ui::Key::Escape) menu_ = Menu::Closed;
    if (e.key == ui::Key::Down || e.key == ui::Key::Up || e.key == ui::Key::Enter) {
      OpenFromKeyboard();
    }
  }

  bool FocusKey(const ui::InputEvent& e) {
    const ui::KeyModifiers& m = e.modifiers;
    if (m.alt || m.ctrl || m.super || left_held_ || MenuOpen()) return false;
    if (e.key == ui::Key::Tab) {
      // The stops: D, C, R, then the menu's title.
      const int from = menu_ == Menu::Selected ? 3 : focus_;
      const int to = (from + (m.shift ? 3 : 1)) % 4;
      if (to == 3) {
        menu_ = Menu::Selected;
      } else {
        menu_ = Menu::Closed;
        focus_ = to;
      }
      return true;
    }
    if (e.key != ui::Key::Space && e.key != ui::Key::Enter) return false;
    if (m.shift || menu_ == Menu::Selected) return false;
    if (focus_ == D) ClickD();
    if (focus_ == C) ClickC();
    if (focus_ == R) ClickR();
    return true;
  }

  void KeyUp(const ui::InputEvent& e) {
    if (e.key != ui::Key::Alt) return;
    const bool alone = alt_down_ && alt_alone_;
    alt_down_ = alt_alone_ = false;
    if (!alone || held_ != Held::None) return;
    menu_ = menu_ == Menu::Closed ? Menu::Selected : Menu::Closed;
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
  bool exit_hot_ = false;   // "Выход" highlighted in the open popup
  int focus_ = D;           // the button with the keyboard focus
  bool left_held_ = false;  // a left press has had no release yet
  bool alt_down_ = false;
  bool alt_alone_ = false;  // nothing else since Alt went down
  bool ended_ = false;
  std::string unmodelled_;
};

}  // namespace storm
