#include "ui/backends/sdl/sdl_keys.h"

#include <SDL2/SDL.h>

namespace ui {
namespace {

Key KeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_F10:
      return Key::F10;
    case SDLK_LALT:
    case SDLK_RALT:
      return Key::Alt;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_SPACE:
      return Key::Space;
    default:
      break;
  }
  // A key that types: SDL names it by the character of the current layout
  // (a Cyrillic key by its Cyrillic code point), keys that do not type
  // carry the scancode mask.
  if ((sym & SDLK_SCANCODE_MASK) == 0 && sym > 0x20 && sym != SDLK_DELETE) return Key::Character;
  return Key::Other;
}

}  // namespace

InputEvent KeyEventFrom(const SDL_KeyboardEvent& key, Letters letters) {
  InputEvent out;
  out.kind = key.type == SDL_KEYUP ? InputEvent::Kind::KeyUp : InputEvent::Kind::KeyDown;
  out.key = KeyOf(key.keysym.sym);
  if (out.key == Key::Character && letters == Letters::Apart) out.key = Key::Other;
  if (out.key == Key::Character) out.character = static_cast<char32_t>(key.keysym.sym);
  const Uint16 mod = key.keysym.mod;
  out.modifiers = {.shift = (mod & KMOD_SHIFT) != 0,
                   .ctrl = (mod & KMOD_CTRL) != 0,
                   .alt = (mod & KMOD_ALT) != 0,
                   .super = (mod & KMOD_GUI) != 0};
  return out;
}

}  // namespace ui
