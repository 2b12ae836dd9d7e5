#include "ui/platform/wayland/wayland_rules.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ui/platform/wayland/wayland_desktop.h"
#include "ui/platform/wayland/wayland_output_scales.h"

namespace ui::wayland {
namespace {

// Libdecor's title bar (its cairo plugin draws 24 logical pixels);
// compositors that draw their own frames draw about as much.
constexpr FrameExtents kFrame{.top = 24};

class WaylandRules : public DesktopRules {
 public:
  // SDL 2.26 has no software surface on Wayland.  It gives a window made
  // hidden no libdecor frame when shown later.  Libdecor draws its title
  // bar anew for each activation, the first one just after the window
  // maps, into sub-surfaces that show with the window's next commit.
  DesktopTraits Traits() const override {
    return {.software_surface = false, .places_windows = true, .frame_drawn_on_focus = true};
  }

  void PrepareEnvironment(const WindowSpec& spec) override {
    // The app_id: the launcher's name, by which a dock matches the window
    // to its launcher (X11 matches the class to its StartupWMClass).
    const std::string& app_id = spec.app_id.empty() ? spec.wm_class : spec.app_id;
    if (!app_id.empty()) setenv("SDL_VIDEO_WAYLAND_WMCLASS", app_id.c_str(), 0);
  }

  bool BeforeVideo(std::string& error) override {
    // libwayland's own complaint would be two lines and SDL's "not available".
    error = DescribeUnreachableCompositor();
    return error.empty();
  }

  void GatherFacts(SDL_Window* window, PlacementRequest& facts) override {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) == 0) {
      facts.work_area = TRect::FromSize(bounds.x, bounds.y, bounds.w, bounds.h);
    }
    // The compositor's wish is the output's scale.
    facts.scale_wish = facts.device_per_unit;
  }

  FrameExtents Frame(SDL_Window* /*window*/) override { return kFrame; }

  WindowEvents ApplyWindowRules(SDL_Window* window, const WindowSpec& /*spec*/,
                                std::function<void(const InputEvent&)> /*post*/) override {
    // A fixed size said as a minimum and maximum that are equal: a tiling
    // compositor (sway) floats such a toplevel instead of cropping it to a
    // tile.  Said now that the renderer exists: SDL makes the toplevel anew
    // for it, without what was said to the old one.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width > 0 && height > 0) {
      SDL_SetWindowMinimumSize(window, width, height);
      SDL_SetWindowMaximumSize(window, width, height);
    }
    output_scales_.Watch(window);
    return {};
  }

  void WindowClosing() override { output_scales_.Stop(); }

  std::string DescribeFailure(StartStep step, const std::string& sdl_reason) override {
    // SDL's Wayland windows are drawn through EGL: say so, or "EGL not
    // initialized" leaves the user guessing.
    if (step == StartStep::Window) {
      return sdl_reason + " (a Wayland window needs EGL and OpenGL ES: Mesa's libegl-mesa0)";
    }
    return sdl_reason;
  }

 private:
  OutputScales output_scales_;
};

}  // namespace

std::unique_ptr<DesktopRules> MakeDesktopRules() {
  return std::make_unique<WaylandRules>();
}

bool DisplayNamed() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display != nullptr && *display != '\0';
}

}  // namespace ui::wayland
