// Assistive technology's view of the window, where the platform has one:
// follows the desktop's accessibility switch and, while it is on, shows
// the accessible tree through the platform's bridge.  Nothing is loaded or
// started while the switch is off or the desktop has no such switch.
#pragma once

#include <memory>
#include <span>

#include "ui/accessible_tree.h"
#include "ui/application.h"

namespace ui {

class Accessibility {
 public:
  virtual ~Accessibility() = default;
};

// Call once the main form is shown, and keep the result while the message
// loop runs; destroying it ends whatever it started.  nullptr where there
// is nothing to follow.
std::unique_ptr<Accessibility> FollowDesktopAccessibility(TApplication& application,
                                                          std::span<const AccessibleItem> items);

}  // namespace ui
