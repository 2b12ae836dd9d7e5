// SDL's key events as the window's: the menu's keys by name, a letter key
// as the character the current layout gives it, and the modifiers held.
#pragma once

#include "ui/events.h"

struct SDL_KeyboardEvent;

namespace ui {

InputEvent KeyEventFrom(const SDL_KeyboardEvent& key);

}  // namespace ui
