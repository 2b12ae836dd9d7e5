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

// Tells `rules` each later change of the page's device pixel ratio (a
// browser zoom, the window taken to a screen of another density).  A media
// query of the ratio seen last changes once the ratio leaves it, and is
// armed anew for the next; a resize is heard too, as some changes come
// with one only.  The ratio seen last tells news from repeats.
EM_JS(void, FollowDeviceRatio, (void* rules), {
  let seen = devicePixelRatio;
  let query = null;
  const check = () => {
    if (devicePixelRatio === seen) return;
    seen = devicePixelRatio;
    arm();
    Module._lab8_device_ratio_changed(rules);
  };
  const arm = () => {
    if (query) query.removeEventListener('change', check);
    query = matchMedia('(resolution: ' + seen + 'dppx)');
    query.addEventListener('change', check);
  };
  arm();
  addEventListener('resize', check);
  Module.lab8StopFollowingRatio = () => {
    query.removeEventListener('change', check);
    removeEventListener('resize', check);
  };
});

EM_JS(void, StopFollowingDeviceRatio, (), {
  if (typeof Module.lab8StopFollowingRatio === 'function') Module.lab8StopFollowingRatio();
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
                                std::function<void(const InputEvent&)> post) override {
    // The canvas holds device pixels and shows at the designed size in CSS
    // pixels, one device pixel to each of its own: at another ratio the
    // back end sizes its backing store anew, the CSS size stays.
    emscripten_set_element_css_size(kCanvas, spec.size.cx, spec.size.cy);
    post_ = std::move(post);
    FollowDeviceRatio(this);
    return {};
  }

  void ReturnToDesktop() override { emscripten_exit_with_live_runtime(); }

  // A page cannot end: it says the work is over and offers a new start.
  void WindowClosing() override {
    StopFollowingDeviceRatio();
    ShowFinished();
  }

  // From the page: the device pixel ratio is another now.
  void DeviceRatioChanged() {
    InputEvent rescaled;
    rescaled.kind = InputEvent::Kind::Rescaled;
    post_(rescaled);
  }

 private:
  std::function<void(const InputEvent&)> post_;
};

}  // namespace

std::unique_ptr<DesktopRules> MakeDesktopRules() {
  return std::make_unique<WebRules>();
}

}  // namespace ui::web

// The page's way in: FollowDeviceRatio calls it with the rules it was
// started by.
extern "C" EMSCRIPTEN_KEEPALIVE void lab8_device_ratio_changed(void* rules) {
  static_cast<ui::web::WebRules*>(rules)->DeviceRatioChanged();
}
