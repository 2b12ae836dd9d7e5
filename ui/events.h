// Input as the back ends deliver it.  Mouse positions are device pixels of
// the window's surface (menu bar included).
#pragma once

#include <string>

namespace ui {

class TComponent;

enum class MouseButton { Left, Right, Middle };

// The keys the window reacts to (the menu's keyboard interface, Tab and
// Space for the keyboard focus); every other key arrives as Other, or as
// Character when it types a letter.
enum class Key { Escape, Other, F10, Alt, Up, Down, Left, Right, Enter, Character, Tab, Space };

// Modifier keys held when a key went down.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool super = false;
  bool Any() const { return shift || ctrl || alt || super; }
};

// What the desktop itself calls a key, which assistive technology matches
// its own commands against: on X11 the keysym, the keycode and the modifier
// state of the key's X event, and the text it types (or else the keysym's
// name).  Zeros where the desktop says nothing of its own.
struct DesktopKey {
  unsigned keysym = 0;
  unsigned code = 0;
  unsigned state = 0;
  std::string text;
  unsigned time = 0;  // the desktop's timestamp, in milliseconds
};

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
    KeyUp,  // a key let go (only Alt's release means anything)
    // The window's scale changed (moved to an output of another scale):
    // Backend::Scale() has the new one, and the window is painted anew.
    Rescaled,
  };
  Kind kind = Kind::MouseMove;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  int clicks = 1;  // 2 for the second press of a double click
  Key key = Key::Other;
  // For Key::Character: what the key types in the current layout, in lower
  // case (U+0444 for the key that types "Ф" on a Russian layout).
  char32_t character = 0;
  KeyModifiers modifiers;
  DesktopKey desktop_key;              // KeyDown and KeyUp
  const TComponent* target = nullptr;  // Invoke: a control or a menu item of the main form
  unsigned long serial = 0;            // set by TApplication::Send, to tell when it is handled
};

}  // namespace ui
