/*
 * Keeps a control's box and picture in step with its caption and font. Changes that can alter the
 * text's extent go through AdjustSize before the repaint; a colour change only repaints.
 */
#include "ui/text_control.h"

#include <utility>

#include "ui/form.h"

namespace ui {

TTextControl::TTextControl(TForm& parent, std::string name) : TControl(parent, std::move(name)) {}

void TTextControl::SetCaption(std::string caption) {
  if (caption == caption_) return;
  // Keeps the old caption for the notification, which goes out last, after the refit.
  const std::string before = std::exchange(caption_, std::move(caption));
  AdjustSize();
  Invalidate();
  Parent().NotifyCaptionChanged(*this, before);
}

void TTextControl::SetFont(TFont font) {
  if (font == font_) return;
  font_ = std::move(font);
  AdjustSize();
  Invalidate();
}

void TTextControl::SetFontColor(TColor color) {
  if (color == font_.Color) return;
  font_.Color = color;
  Invalidate();
}

void TTextControl::SetAutoSize(bool on) {
  if (on == auto_size_) return;
  auto_size_ = on;
  AdjustSize();
}

TSize TTextControl::CaptionExtent() const {
  return Parent().Fonts().TextExtent(font_, caption_);
}

void TTextControl::AdjustSize() {
  if (!auto_size_) return;
  const TSize size = SizeForText(CaptionExtent());
  // A bottom-aligned control keeps its width and takes only the height from the text.
  if (Align() == TAlign::alBottom) {
    SetBounds(Left(), Top(), Width(), size.cy);
  } else {
    SetBounds(Left(), Top(), size.cx, size.cy);
  }
  Parent().Realign(*this);
}

}  // namespace ui
