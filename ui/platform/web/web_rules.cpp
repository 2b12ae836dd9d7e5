#include "ui/platform/web/web_rules.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace ui::web {
namespace {

// SDL's canvas: the page's element with this id (its shell, shell.html).
constexpr const char* kCanvas = "#canvas";

// The shell's finished state: the window gone, a line and a new start.
// (JavaScript, which clang-format would mangle.)
// clang-format off
EM_JS(void, ShowFinished, (), {
  if (typeof Module.finished === 'function') Module.finished();
});
// clang-format on

class WebRules final : public DesktopRules {
 public:
  DesktopTraits Traits() const override {
    DesktopTraits traits;
    // The page lays the canvas out; the browser calls back on each event,
    // so nothing runs while nothing happens.
    traits.places_windows = true;
    traits.calls_back = true;
    return traits;
  }

  void GatherFacts(SDL_Window* /*window*/, PlacementRequest& facts) override {
    // The canvas's backing store is in device pixels: the scale is the
    // page's device pixel ratio, by the quarter-step rule, and the page
    // scrolls rather than cap it.
    facts.scale_wish = emscripten_get_device_pixel_ratio();
    facts.work_area = {};
  }

  WindowEvents ApplyWindowRules(SDL_Window* /*window*/, const WindowSpec& spec,
                                std::function<void(const InputEvent&)> /*post*/) override {
    // The canvas holds device pixels and shows at the designed size in CSS
    // pixels, one device pixel to each of its own.
    emscripten_set_element_css_size(kCanvas, spec.size.cx, spec.size.cy);
    return {};
  }

  void ReturnToDesktop() override { emscripten_exit_with_live_runtime(); }

  // A page cannot end: it says the work is over and offers a new start.
  void WindowClosing() override { ShowFinished(); }
};

}  // namespace

std::unique_ptr<DesktopRules> MakeDesktopRules() {
  return std::make_unique<WebRules>();
}

}  // namespace ui::web
