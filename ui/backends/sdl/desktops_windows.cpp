// The desktop of a Windows build: always there.
#include "ui/backends/sdl/desktop_rules.h"
#include "ui/platform/win32/win32_rules.h"

namespace ui {
namespace {

bool Always() {
  return true;
}

}  // namespace

std::span<const Desktop> KnownDesktops() {
  static constexpr Desktop kDesktops[] = {{"windows", Always, win32::MakeDesktopRules}};
  return kDesktops;
}

}  // namespace ui
