// The register's lines as the panel's controls show them: each adapter
// reads and writes its control directly, so the panel is the only storage.
#pragma once

#include "register/line_control.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

namespace panel {

template <class Control, class Base>
class ControlLine : public Base {
 public:
  explicit ControlLine(Control& control) : control_(control) {}
  std::string Caption() const override { return control_.Caption(); }
  void SetCaption(const std::string& caption) override { control_.SetCaption(caption); }
  ui::TColor FontColor() const override { return control_.Font().Color; }
  void SetFontColor(ui::TColor color) override { control_.SetFontColor(color); }

 protected:
  Control& control_;
};

class ButtonLine : public ControlLine<ui::TSpeedButton, reg::InputButton> {
 public:
  using ControlLine::ControlLine;
  bool Down() const override { return control_.Down(); }
};

using IndicatorLine = ControlLine<ui::TStaticText, reg::LineControl>;

}  // namespace panel
