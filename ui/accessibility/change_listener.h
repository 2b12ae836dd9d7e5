// Who mirrors a form outside it (an accessibility bridge) hears from the
// form that something visible changed, never a copy of it: the state stays
// in the controls.  Called on the UI thread while an event is handled.
#pragma once

#include <string>

namespace ui {

class TComponent;

class ChangeListener {
 public:
  virtual ~ChangeListener() = default;
  // The caption of a control, a menu item or the form itself is now
  // another; `before` is the one it showed.
  virtual void CaptionChanged(const TComponent& component, const std::string& before) = 0;
  // A button went down or up, a menu opened or closed, the window became
  // active or inactive.
  virtual void StateChanged(const TComponent& component) = 0;
  // The keyboard focus came to `component`, or left it (see
  // TForm::FocusOwner).
  virtual void FocusChanged(const TComponent& /*component*/) {}
};

}  // namespace ui
