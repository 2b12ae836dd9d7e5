#include "ui/shape.h"

namespace ui {

void TShape::SetPen(TPen pen) {
  if (pen == pen_) return;
  pen_ = pen;
  Invalidate();
}

void TShape::SetBrush(TBrush brush) {
  if (brush == brush_) return;
  brush_ = brush;
  Invalidate();
}

void TShape::Paint(Canvas& canvas) {
  // The outline lies inside the box, pen-width thick; the brush fills the rest.
  canvas.FillRect(BoundsRect(), brush_.Color);
  canvas.FrameRect(BoundsRect(), pen_.Color, pen_.Width);
}

}  // namespace ui
