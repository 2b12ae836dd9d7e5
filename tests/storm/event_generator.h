// Long mouse sequences built from the gestures a student (or a cat on the
// mouse) makes: clicks and double clicks on the buttons, presses dragged
// out of them and back, or out of the window and let go there where the
// window hears no release, chords with the other buttons, clicks on the
// indicators, texts and pictures, the menu opened and dismissed with the
// mouse and worked from the keyboard, and now and then a raw event of any
// kind anywhere.  Every choice comes from the
// source, so a seed (or the fuzzer's bytes) replays the same sequence.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tests/storm/storm_geometry.h"
#include "ui/events.h"

namespace storm {

template <class Source>
class EventGenerator {
 public:
  EventGenerator(Source& source, const StormGeometry& geometry, bool allow_exit = true)
      : src_(source), g_(geometry), allow_exit_(allow_exit) {}

  // Appends one gesture's events.
  void Gesture(std::vector<ui::InputEvent>& out) {
    out_ = &out;
    std::uint32_t total = 0;
    for (const Entry& g : Gestures()) total += g.weight;
    std::uint32_t r = src_.Below(total);
    for (const Entry& g : Gestures()) {
      if (r < g.weight) {
        (this->*g.make)();
        return;
      }
      r -= g.weight;
    }
  }

 private:
  using Kind = ui::InputEvent::Kind;
  using Button = ui::MouseButton;
  struct Entry {
    std::uint32_t weight;  // relative
    void (EventGenerator::*make)();
  };
  // Leaving the program is rare, so sequences run long.  (A function:
  // the members it names are complete only inside function bodies.)
  static std::span<const Entry> Gestures() {
    static constexpr Entry kGestures[] = {
        {200, &EventGenerator::ClickButton},
        {60, &EventGenerator::DragOut},
        {40, &EventGenerator::DragOutAndBack},
        {40, &EventGenerator::LetGoOutsideUnheard},
        {50, &EventGenerator::PressElsewhereReleaseInside},
        {60, &EventGenerator::DoubleClickButton},
        {50, &EventGenerator::OtherButtonClick},
        {40, &EventGenerator::ChordWhilePressed},
        {80, &EventGenerator::ClickOtherControl},
        {60, &EventGenerator::ClickAnywhere},
        {40, &EventGenerator::ClickEdge},
        {60, &EventGenerator::Wander},
        {50, &EventGenerator::MenuOpenAndDismiss},
        {20, &EventGenerator::MenuDragOff},
        {40, &EventGenerator::MenuKeys},
        {30, &EventGenerator::Raw},
        {1, &EventGenerator::MenuExit},
    };
    return kGestures;
  }

  void Emit(Kind kind, ui::TPoint p, Button button = Button::Left, int clicks = 1) {
    ui::InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    e.button = button;
    e.clicks = clicks;
    out_->push_back(e);
  }
  void Key(ui::Key key, Kind kind = Kind::KeyDown, char32_t character = 0,
           ui::KeyModifiers modifiers = {}) {
    ui::InputEvent e;
    e.kind = kind;
    e.key = key;
    e.character = character;
    e.modifiers = modifiers;
    out_->push_back(e);
  }
  void AltTap() {
    Key(ui::Key::Alt);
    Key(ui::Key::Alt, Kind::KeyUp);
  }
  // A letter with Alt held (sometimes AltGr's Ctrl+Alt, which types).
  void AltLetter() {
    static constexpr char32_t kLetters[] = {U'\u0444', U'\u0424', U'f', U'F', U'x', U'\u0430'};
    Key(ui::Key::Alt);
    const char32_t letter = kLetters[src_.Below(6)];
    Key(ui::Key::Character, Kind::KeyDown, letter, {.ctrl = src_.Below(4) == 0, .alt = true});
    Key(ui::Key::Alt, Kind::KeyUp);
  }
  void Click(ui::TPoint p, Button button, int clicks = 1) {
    Emit(Kind::MouseDown, p, button, clicks);
    Emit(Kind::MouseUp, p, button);
  }

  int Between(int lo, int hi) {
    return lo + static_cast<int>(src_.Below(static_cast<std::uint32_t>(hi - lo)));
  }
  ui::TPoint InBox(const ui::TRect& client) {
    const ui::TRect r = g_.Surface(client);
    return {Between(r.left, r.right), Between(r.top, r.bottom)};
  }
  const ui::TRect& AnyButton() { return g_.buttons[src_.Below(3)]; }
  ui::TPoint InButton() { return InBox(AnyButton()); }
  // Anywhere on or off the window, but never into the menu's corner.
  ui::TPoint Anywhere() {
    ui::TPoint p{Between(-40, g_.surface.cx + 40), Between(-40, g_.surface.cy + 40)};
    return OutOfZone(p);
  }
  // Beyond one of the window's four edges.
  ui::TPoint OutsideTheWindow() {
    const int beyond = Between(1, 40);
    switch (src_.Below(4)) {
      case 0:
        return {-beyond, Between(0, g_.surface.cy)};
      case 1:
        return {g_.surface.cx - 1 + beyond, Between(0, g_.surface.cy)};
      case 2:
        return {Between(0, g_.surface.cx), -beyond};
      default:
        return {Between(0, g_.surface.cx), g_.surface.cy - 1 + beyond};
    }
  }
  ui::TPoint OutOfZone(ui::TPoint p) const {
    if (StormGeometry::InZone(p)) p.y += StormGeometry::kMenuZone.bottom;
    return p;
  }
  Button AnyMouseButton() { return static_cast<Button>(src_.Below(3)); }
  void MovesTo(int count, bool inside_button, const ui::TRect& box) {
    for (int i = 0; i < count; ++i) Emit(Kind::MouseMove, inside_button ? InBox(box) : Anywhere());
  }

  void ClickButton() {
    const ui::TRect& box = AnyButton();
    Emit(Kind::MouseDown, InBox(box));
    MovesTo(Between(0, 3), true, box);
    Emit(Kind::MouseUp, InBox(box));
  }
  void DragOut() {
    const ui::TRect& box = AnyButton();
    Emit(Kind::MouseDown, InBox(box));
    MovesTo(Between(1, 4), false, box);
    Emit(Kind::MouseUp, Anywhere());  // may land on another button: still no click
  }
  void DragOutAndBack() {
    const ui::TRect& box = AnyButton();
    Emit(Kind::MouseDown, InBox(box));
    MovesTo(Between(1, 3), false, box);
    MovesTo(1, true, box);
    Emit(Kind::MouseUp, InBox(box));
  }
  // Dragged out of the window and let go there, on a desktop that sends
  // the window no release for it.
  void LetGoOutsideUnheard() {
    Emit(Kind::MouseDown, src_.Below(4) == 0 ? Anywhere() : InButton());
    for (int i = Between(0, 3); i > 0; --i) Emit(Kind::MouseMove, Anywhere());
    Emit(Kind::MouseMove, OutsideTheWindow());
  }
  void PressElsewhereReleaseInside() {
    Emit(Kind::MouseDown, Anywhere());
    const ui::TPoint target = InButton();
    Emit(Kind::MouseMove, target);
    Emit(Kind::MouseUp, target);
  }
  void DoubleClickButton() {
    const ui::TPoint p = InButton();
    Click(p, Button::Left);
    Click(p, Button::Left, 2);
  }
  void OtherButtonClick() {
    const Button b = src_.Below(2) == 0 ? Button::Right : Button::Middle;
    Click(src_.Below(2) == 0 ? InButton() : Anywhere(), b, Between(1, 3));
  }
  void ChordWhilePressed() {
    const ui::TRect& box = AnyButton();
    Emit(Kind::MouseDown, InBox(box));
    const Button other = src_.Below(2) == 0 ? Button::Right : Button::Middle;
    Click(src_.Below(2) == 0 ? InButton() : Anywhere(), other);
    Emit(Kind::MouseUp, src_.Below(2) == 0 ? InBox(box) : Anywhere());
  }
  void ClickAnywhere() { Click(Anywhere(), Button::Left); }
  void ClickOtherControl() {
    const ui::TRect& box = g_.controls[src_.Below(static_cast<std::uint32_t>(g_.controls.size()))];
    Click(OutOfZone(InBox(box)), Button::Left, Between(1, 3));
  }
  // Exactly on an edge of a button, or one pixel outside it.
  void ClickEdge() {
    const ui::TRect& b = g_.Surface(AnyButton());
    const int along_x = Between(b.left - 1, b.right + 1);
    const int along_y = Between(b.top - 1, b.bottom + 1);
    const ui::TPoint edges[] = {
        {b.left, along_y}, {b.right - 1, along_y},  {b.left - 1, along_y}, {b.right, along_y},
        {along_x, b.top},  {along_x, b.bottom - 1}, {along_x, b.top - 1},  {along_x, b.bottom}};
    const ui::TPoint p = edges[src_.Below(8)];
    Emit(Kind::MouseDown, src_.Below(2) == 0 ? p : InBox(AnyButton()));
    Emit(Kind::MouseUp, p);
  }
  void Wander() {
    for (int i = Between(1, 6); i > 0; --i) Emit(Kind::MouseMove, Anywhere());
  }
  void MenuOpenAndDismiss() {
    Click(StormGeometry::kFile, Button::Left);
    if (src_.Below(2) == 0) Emit(Kind::MouseMove, StormGeometry::kExit);  // hover, no choice
    switch (src_.Below(4)) {
      case 0:
        Key(ui::Key::Escape);
        break;
      case 1:
        Click(StormGeometry::kFile, Button::Left);
        break;
      case 2:
        Click(InButton(), AnyMouseButton());
        break;  // dismisses only
      default:
        Click(Anywhere(), AnyMouseButton());
        break;
    }
  }
  void MenuDragOff() {
    Emit(Kind::MouseDown, StormGeometry::kFile);
    Emit(Kind::MouseMove, StormGeometry::kExit);
    Emit(Kind::MouseMove, Anywhere());
    Emit(Kind::MouseUp, src_.Below(2) == 0 ? InButton() : Anywhere());
  }
  // The menu and the focus from the keyboard: a way in, a few keys, and now
  // and then a click while a title is selected.  Enter is rare: it may
  // choose "Выход".
  void MenuKeys() {
    switch (src_.Below(5)) {
      case 0:
        Key(ui::Key::F10);
        break;
      case 1:
        AltTap();
        break;
      case 2:
        AltLetter();
        break;
      case 3:  // Alt held over a click: no longer a lone Alt
        Key(ui::Key::Alt);
        Click(src_.Below(2) == 0 ? InButton() : Anywhere(), Button::Left);
        Key(ui::Key::Alt, Kind::KeyUp);
        break;
      default:
        break;  // keys on a closed menu
    }
    for (int i = Between(1, 5); i > 0; --i) {
      switch (src_.Below(16)) {
        case 15:  // the focus's keys: Tab, Shift+Tab, Space
          switch (src_.Below(3)) {
            case 0:
              Key(ui::Key::Tab);
              break;
            case 1:
              Key(ui::Key::Tab, Kind::KeyDown, 0, {.shift = true});
              break;
            default:
              Key(ui::Key::Space);
              break;
          }
          break;
        case 0:
        case 1:
        case 2:
          Key(ui::Key::Down);
          break;
        case 3:
        case 4:
          Key(ui::Key::Up);
          break;
        case 5:
          Key(ui::Key::Escape);
          break;
        case 6:
          Key(ui::Key::F10, Kind::KeyDown, 0, {.shift = src_.Below(2) == 0});
          break;
        case 7:
          AltTap();
          break;
        case 8:
          Key(ui::Key::Character, Kind::KeyDown, src_.Below(2) == 0 ? U'\u0444' : U'q');
          break;
        case 9:
          Key(ui::Key::Other);
          break;
        case 10:
          Key(ui::Key::Left);
          break;
        case 11:
          if (allow_exit_) Key(ui::Key::Enter);
          break;
        case 12:
          Emit(Kind::MouseMove, src_.Below(2) == 0 ? StormGeometry::kExit : Anywhere());
          break;
        case 13:
          Click(src_.Below(2) == 0 ? InButton() : Anywhere(), AnyMouseButton());
          break;
        default: {
          ui::InputEvent e;
          e.kind = Kind::Deactivate;
          out_->push_back(e);
          break;
        }
      }
    }
  }
  void MenuExit() {
    if (!allow_exit_) return;
    Click(StormGeometry::kFile, Button::Left);
    Click(StormGeometry::kExit, Button::Left);
  }
  // One event of any kind, anywhere: lone presses and releases included.
  void Raw() {
    switch (src_.Below(8)) {
      case 0: {
        ui::InputEvent e;
        e.kind = Kind::Expose;
        out_->push_back(e);
        break;
      }
      case 1:
        Key(src_.Below(2) == 0 ? ui::Key::Escape : ui::Key::Other,
            src_.Below(2) == 0 ? Kind::KeyDown : Kind::KeyUp);
        break;
      case 2:
        Emit(Kind::MouseMove, Far());
        break;
      case 3:
        Emit(Kind::MouseDown, src_.Below(2) == 0 ? InButton() : Anywhere(), AnyMouseButton(),
             Between(1, 4));
        break;
      case 4:
        Emit(Kind::MouseUp, src_.Below(2) == 0 ? InButton() : Anywhere(), AnyMouseButton());
        break;
      case 5:
        Emit(Kind::MouseDown, Far(), AnyMouseButton(), Between(0, 4));
        break;
      case 6:
        Emit(Kind::MouseUp, Far(), AnyMouseButton());
        break;
      default:
        Emit(static_cast<Kind>(src_.Below(3)), InButton(), AnyMouseButton());
        break;
    }
  }
  // Anywhere an X server can report: 16-bit coordinates.
  ui::TPoint Far() { return OutOfZone({Between(-32768, 32768), Between(-32768, 32768)}); }

  Source& src_;
  const StormGeometry& g_;
  bool allow_exit_;
  std::vector<ui::InputEvent>* out_ = nullptr;
};

}  // namespace storm
