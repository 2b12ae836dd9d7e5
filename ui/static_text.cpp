/*
 * Draws a caption on a filled box whose size comes from the text. SizeForText and Paint share
 * kMargin, so a fitted box leaves the same gap on both sides under any alignment.
 */
#include "ui/static_text.h"

namespace ui {

TStaticText::TStaticText(TForm& parent, std::string name) : TTextControl(parent, std::move(name)) {
  // The flag starts false, so this call gets past the setter's equality check and fits the box at
  // once, using this class's SizeForText.
  SetAutoSize(true);
}

void TStaticText::SetBorderStyle(TStaticBorderStyle border) {
  if (border == border_) return;
  border_ = border;
  Invalidate();
}

void TStaticText::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Invalidate();
}

void TStaticText::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Invalidate();
}

TSize TStaticText::SizeForText(TSize text) const {
  return {text.cx + 2 * kMargin, text.cy + 2 * kMargin};
}

void TStaticText::Paint(Canvas& canvas) {
  const TRect box = BoundsRect();
  canvas.FillRect(box, color_);
  if (border_ == TStaticBorderStyle::sbsSunken) canvas.DrawEdge(box, Edge::SunkenOuter);
  const TRect inner = box.Inflate(-(border_ == TStaticBorderStyle::sbsSunken ? 1 : 0));
  const TSize text = CaptionExtent();
  int x = box.left + kMargin;
  switch (alignment_) {
    case TAlignment::taLeftJustify:
      break;
    case TAlignment::taCenter:
      x = box.left + (box.Width() - text.cx) / 2;
      break;
    case TAlignment::taRightJustify:
      // With a box 100 wide from left 0 and text 60 wide, x is 100 - 2 - 60 = 38.
      x = box.right - kMargin - text.cx;
      break;
  }
  canvas.DrawText(x, box.top + kMargin, Caption(), Font(), inner);
}

}  // namespace ui
