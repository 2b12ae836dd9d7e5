// A rectangle drawn with a pen outline and a brush fill.
#pragma once

#include "ui/control.h"

namespace ui {

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

struct TBrush {
  TColor Color = clWhite;
};

class TShape : public TControl {
 public:
  TShape(TForm& parent, std::string name) : TControl(parent, std::move(name)) {}
  TPen Pen;
  TBrush Brush;
  void Paint(Canvas& canvas) override;
};

}  // namespace ui
