// A rectangle drawn with a pen outline and a brush fill.
#pragma once

#include "ui/control.h"

namespace ui {

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  // Compares every field, so SetPen skips the repaint only when colour and width both match; a
  // field added later joins the comparison by itself.
  friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
  TColor Color = clWhite;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};

class TShape : public TControl {
 public:
  TShape(TForm& parent, std::string name) : TControl(parent, std::move(name)) {}
  const TPen& Pen() const { return pen_; }
  void SetPen(TPen pen);
  const TBrush& Brush() const { return brush_; }
  void SetBrush(TBrush brush);
  // Holds because Paint fills the whole bounds before framing them.
  bool Opaque() const override { return true; }
  void Paint(Canvas& canvas) override;

 private:
  TPen pen_;
  TBrush brush_;
};

}  // namespace ui
