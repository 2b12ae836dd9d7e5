// Assistive technology's view of the window, where the platform has one:
// follows the desktop's accessibility switch and, while it is on, shows
// the accessible tree through the platform's bridge.  Nothing is loaded or
// started while the switch is off or the desktop has no such switch.
#pragma once

#include <chrono>
#include <memory>
#include <span>

#include "ui/accessibility/accessible_tree.h"
#include "ui/application.h"

namespace ui {

class Accessibility {
 public:
  // Ends whatever was started, waiting for it as long as it takes.
  virtual ~Accessibility() = default;
  // Ends whatever was started if that takes no longer than `limit`, and
  // says whether it did.  False leaves a thread stuck in a library call on
  // a peer that does not answer (an accessibility bus that stopped): the
  // caller then ends the process without destroying this object or the
  // application, which that thread may still reach.
  virtual bool End(std::chrono::milliseconds limit) = 0;
};

// Call once the main form is shown, and keep the result while the message
// loop runs; End it (or destroy it) before the application.  nullptr where
// there is nothing to follow, or where its thread cannot start (said in
// one line on stderr: the program goes on without it).
std::unique_ptr<Accessibility> FollowDesktopAccessibility(TApplication& application,
                                                          std::span<const AccessibleItem> items);

}  // namespace ui
