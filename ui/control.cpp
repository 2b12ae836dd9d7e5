/*
 * Setters store a control's layout state and notify its form only when a value changes.
 */
#include "ui/control.h"

#include "ui/form.h"

namespace ui {

TControl::TControl(TForm& parent, std::string name)
    : TComponent(std::move(name)), parent_(parent) {}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect next = TRect::FromSize(left, top, width, height);
  if (next == bounds_) return;
  // The vacated area needs repainting too, so it goes out before bounds_ is overwritten.
  parent_.InvalidateRect(bounds_);
  bounds_ = next;
  parent_.InvalidateRect(bounds_);
}

void TControl::SetTabOrder(int order) {
  if (order == tab_order_) return;
  tab_order_ = order;
  parent_.TabOrderChanged();
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  // Comes after the store, so Align() already gives the new value.
  parent_.Realign(*this);
}

void TControl::Invalidate() {
  parent_.InvalidateRect(bounds_);
}

}  // namespace ui
