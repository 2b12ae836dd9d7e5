// A caption drawn on the form's surface, filled with the form's colour.
#pragma once

#include "ui/text_control.h"

namespace ui {

class TLabel : public TTextControl {
 public:
  TLabel(TForm& parent, std::string name);
  bool Opaque() const override { return true; }
  void Paint(Canvas& canvas) override;
};

}  // namespace ui
