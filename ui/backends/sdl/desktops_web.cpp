// The desktop of a web build: the browser page, always there.
#include "ui/backends/sdl/desktop_rules.h"
#include "ui/platform/web/web_rules.h"

namespace ui {
namespace {

bool Always() {
  return true;
}

}  // namespace

std::span<const Desktop> KnownDesktops() {
  static constexpr Desktop kDesktops[] = {{"emscripten", Always, web::MakeDesktopRules}};
  return kDesktops;
}

}  // namespace ui
