// A change of scale of an output the window is already on, told to SDL.
// SDL 2.26 reads each output's scale as it changes but works out the
// window's scale only when the window enters or leaves an output, so the
// window stays at its old scale.  This binds the outputs once more,
// through its own registry on SDL's queue (so that it hears them while SDL
// waits, on SDL's thread), and once SDL has read a changed scale too, it
// tells SDL's window again that it is on the output it is on: SDL then
// resizes the window's drawable and says so (SDL_WINDOWEVENT_SIZE_CHANGED),
// on which the back end rescales as for a move to another output.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;
struct wl_callback;
struct wl_display;
struct wl_output;
struct wl_registry;

namespace ui::wayland {

class OutputScales {
 public:
  OutputScales() = default;
  OutputScales(const OutputScales&) = delete;
  OutputScales& operator=(const OutputScales&) = delete;
  ~OutputScales() { Stop(); }

  // Starts listening for `window` (nothing where SDL's window is not a
  // Wayland one).
  void Watch(SDL_Window* window);
  // Stops listening; before the window goes.
  void Stop();

  // For the listeners.
  struct Output {
    OutputScales* owner = nullptr;
    wl_output* output = nullptr;
    std::uint32_t name = 0;  // the registry's
    std::int32_t scale = 1;
    std::int32_t next_scale = 1;  // said, until its `done`
    bool described = false;       // its first `done` came
  };
  void Add(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  void Remove(std::uint32_t name);
  void Described(Output& output);
  void SdlCaughtUp();

 private:
  // Replays the window's entry into the output SDL has it on.
  void EnterAgain();
  // Stops listening to `output`.
  static void LetGo(Output& output);

  SDL_Window* window_ = nullptr;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_callback* sync_ = nullptr;  // waits for SDL to read the same change
  std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace ui::wayland
