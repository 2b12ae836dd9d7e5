// SDL's key events as the window's: the menu's keys by name, a letter key
// as the character the current layout gives it, and the modifiers held.
#pragma once

#include "ui/events.h"

struct SDL_KeyboardEvent;

namespace ui {

// Where a letter key's character comes from: SDL's name for the key (the
// layout's character on X11 and Wayland), or apart from the key, from the
// desktop's own messages (Windows): then the key event itself types none.
enum class Letters { FromKeys, Apart };

InputEvent KeyEventFrom(const SDL_KeyboardEvent& key, Letters letters);

}  // namespace ui
