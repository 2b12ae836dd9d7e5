#include "ui/platform/win32/win32_rules.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <imm.h>

#include <string>
#include <utility>

#include "ui/desktop_scale.h"
#include "ui/platform/win32/win32_desktop.h"

namespace ui::win32 {
namespace {

class Win32Rules : public DesktopRules {
 public:
  DesktopTraits Traits() const override { return {.icons_from_resources = true}; }

  void PrepareEnvironment(const WindowSpec& /*spec*/) override {
    // The GUI thread asks for the desktop before the start's reading thread
    // runs: under Wine each thread that finds no desktop yet starts the
    // desktop's process itself, and two asking at once start two.
    GetDesktopWindow();
    // No input method for the GUI thread's windows: the program takes no
    // text, only keys and the menu's letters, which come without one.  Its
    // window would be made with each of ours, and the window's first
    // activation would start COM for it on the way to the first frame.
    ImmDisableIME(0);
  }

  bool BeforeVideo(std::string& /*error*/) override {
    // Per-monitor dpi awareness, and SDL's coordinates in pixels: the
    // program scales itself, with crisp text, as on Linux.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
    // A software surface: the OpenGL path costs ~90 MiB and ~150 ms.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window class's icon straight from the resources, not extracted
    // from the program's file through the shell, which would load the
    // shell's DLLs at start.
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON, std::to_string(kProgramIconResource).c_str());
    // The system timer at its own resolution: the program waits for events
    // and never for a time, and a 1 ms timer costs power (and loads winmm).
    SDL_SetHint(SDL_HINT_TIMER_RESOLUTION, "0");
    return true;
  }

  void WindowMade(SDL_Window* /*window*/) override {
    // The letters typed come from the window's character messages (below),
    // not from SDL's text input, which would start the input method and
    // the text services (COM, msctf.dll) at the window's first focus, on
    // the way to its first frame.  Off before the window has the focus.
    SDL_StopTextInput();
  }

  void GatherFacts(SDL_Window* window, PlacementRequest& facts) override {
    // The monitor's own dpi, by the same quarter-step rule.
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) {
      facts.scale_wish = ScaleForDpi(dpi);
    }
  }

  WindowEvents ApplyWindowRules(SDL_Window* window, const WindowSpec& spec,
                                std::function<void(const InputEvent&)> post) override {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return {};
    win32::ApplyWindowRules(info.info.win.window, spec.position, spec.minimize_box,
                            spec.icon_name.c_str());
    // SDL names letter keys by their virtual keys, Latin whatever the
    // layout: the letters come from the window's messages, queued after
    // their keys' events.
    DeliverTypedLetters(info.info.win.window, std::move(post));
    return {.letters = Letters::Apart};
  }
};

}  // namespace

std::unique_ptr<DesktopRules> MakeDesktopRules() {
  return std::make_unique<Win32Rules>();
}

}  // namespace ui::win32
