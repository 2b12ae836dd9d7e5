// Input as the back ends deliver it.  Mouse positions are device pixels of
// the window's surface (menu bar included).
#pragma once

namespace ui {

enum class MouseButton { Left, Right, Middle };

enum class Key { Escape, Other };

struct InputEvent {
  enum class Kind {
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,
    Close,   // the close box, the system menu or the desktop's close keystroke
    Expose,  // the window's contents were lost (restored, uncovered)
  };
  Kind kind = Kind::MouseMove;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  int clicks = 1;  // 2 for the second press of a double click
  Key key = Key::Other;
};

}  // namespace ui
