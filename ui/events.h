// Input as the back ends deliver it.  Mouse positions are device pixels of
// the window's surface (menu bar included).
#pragma once

namespace ui {

class TComponent;

enum class MouseButton { Left, Right, Middle };

enum class Key { Escape, Other };

struct InputEvent {
  enum class Kind {
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,
    Close,       // the close box, the system menu or the desktop's close keystroke
    Expose,      // the window's contents were lost (restored, uncovered)
    Moved,       // the surface's top-left is now at x, y on the screen (device pixels)
    Activate,    // the window got the keyboard focus
    Deactivate,  // and lost it
    // A click on `target` asked for from outside the mouse (assistive
    // technology): it becomes presses and releases at the target's place.
    Invoke,
  };
  Kind kind = Kind::MouseMove;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  int clicks = 1;  // 2 for the second press of a double click
  Key key = Key::Other;
  const TComponent* target = nullptr;  // Invoke: a control or a menu item of the main form
  unsigned long serial = 0;            // set by TApplication::Send, to tell when it is handled
};

}  // namespace ui
