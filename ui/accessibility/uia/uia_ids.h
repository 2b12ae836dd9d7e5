// UI Automation's property and event ids, as the system numbers them
// (UIAutomationClient.idl): mingw-w64 10 leaves them out.
#pragma once

#include <windows.h>
// clang-format off
#include <uiautomationcore.h>
// clang-format on

namespace ui::uia {

enum : PROPERTYID {
  kControlTypeProperty = 30003,
  kNameProperty = 30005,
  kHasKeyboardFocusProperty = 30008,
  kIsKeyboardFocusableProperty = 30009,
  kIsEnabledProperty = 30010,
  kHelpTextProperty = 30013,
  kIsControlElementProperty = 30016,
  kIsContentElementProperty = 30017,
  kIsOffscreenProperty = 30022,
  kValueProperty = 30045,
  kValueIsReadOnlyProperty = 30046,
  kExpandCollapseStateProperty = 30070,
  kToggleStateProperty = 30086,
};
inline constexpr EVENTID kFocusChangedEvent = 20005;

}  // namespace ui::uia
