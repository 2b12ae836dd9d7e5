#include "ui/shape.h"

namespace ui {

void TShape::Paint(Canvas& canvas) {
  // The outline lies inside the box, pen-width thick; the brush fills the rest.
  canvas.FillRect(BoundsRect(), Brush.Color);
  canvas.FrameRect(BoundsRect(), Pen.Color, Pen.Width);
}

}  // namespace ui
