// Platforms without an accessibility bridge yet.
#include "ui/accessibility/accessibility.h"

namespace ui {

std::unique_ptr<Accessibility> FollowDesktopAccessibility(
    TApplication& /*application*/, std::span<const AccessibleItem> /*items*/) {
  return nullptr;
}

}  // namespace ui
