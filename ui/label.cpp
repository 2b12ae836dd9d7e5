/*
 * Paint covers the whole box before it draws the caption, which is what lets Opaque answer true.
 */
#include "ui/label.h"

#include "ui/form.h"

namespace ui {

TLabel::TLabel(TForm& parent, std::string name) : TTextControl(parent, std::move(name)) {
  SetAutoSize(true);
}

void TLabel::Paint(Canvas& canvas) {
  canvas.FillRect(BoundsRect(), Parent().Color());
  canvas.DrawText(Left(), Top(), Caption(), Font(), BoundsRect());
}

}  // namespace ui
