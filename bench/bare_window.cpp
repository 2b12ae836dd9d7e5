// The platform's floor for start-up: a bare SDL 2 program that opens a
// window the size of the lab window on a software surface and presents one
// plain frame, in the same order the lab's SDL back end uses (hidden window,
// surface, show, present).  Built as a page it returns to the browser then.
//   lab8_bare_window [RRGGBB [WIDTH HEIGHT]]
#include <SDL2/SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const unsigned long rgb = argc > 1 ? std::strtoul(argv[1], nullptr, 16) : 0x3C8C5Au;
  const int width = argc > 3 ? std::atoi(argv[2]) : 792;
  const int height = argc > 3 ? std::atoi(argv[3]) : 566;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare window", 327, 174, width, height, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return 1;
  SDL_FillRect(surface, nullptr,
               SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  SDL_ShowWindow(window);
  SDL_UpdateWindowSurface(window);
#ifdef __EMSCRIPTEN__
  // A page gives its thread back to the browser, the window left up.
  return 0;
#endif
  SDL_Event e;
  while (SDL_WaitEvent(&e) == 1) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) break;
    // A frame presented before the window manager mapped the window is
    // lost; show it again, as any program must.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
