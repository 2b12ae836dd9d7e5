#include "ui/speed_button.h"

#include "ui/form.h"

namespace ui {

void TSpeedButton::SetDown(bool down) {
  if (group_index_ == 0) down = false;  // only grouped buttons latch
  if (down == down_) return;
  if (!down && !allow_all_up_) return;  // one of the group must stay down
  down_ = down;
  if (down_) ReleaseOthersInGroup();
  Invalidate();
  Parent().NotifyStateChanged(*this);
}

void TSpeedButton::ReleaseOthersInGroup() {
  for (const auto& c : Parent().Components()) {
    auto* other = dynamic_cast<TSpeedButton*>(c.get());
    if (other != nullptr && other != this && other->group_index_ == group_index_ && other->down_) {
      other->down_ = false;
      other->Invalidate();
      Parent().NotifyStateChanged(*other);
    }
  }
}

void TSpeedButton::MouseDown(MouseButton button, TPoint p, int /*clicks*/) {
  // A double click arrives as a second press: it is simply a second click.
  if (button != MouseButton::Left) return;
  pressing_ = true;
  inside_ = BoundsRect().Contains(p);
  Invalidate();
}

void TSpeedButton::MouseMove(TPoint p) {
  if (!pressing_) return;
  const bool inside = BoundsRect().Contains(p);
  if (inside == inside_) return;
  inside_ = inside;
  Invalidate();
}

void TSpeedButton::MouseUp(MouseButton button, TPoint p) {
  if (button != MouseButton::Left || !pressing_) return;
  pressing_ = false;
  inside_ = false;
  Invalidate();
  if (!BoundsRect().Contains(p)) return;  // released outside: no click
  if (group_index_ != 0) {
    if (!down_) {
      SetDown(true);
    } else if (allow_all_up_) {
      SetDown(false);
    }
  }
  if (OnClick) OnClick(this);
}

void TSpeedButton::Paint(Canvas& canvas) {
  const TRect box = BoundsRect();
  const bool pressed = DrawnPressed();
  canvas.FillRect(box, clBtnFace);
  if (pressed) {
    canvas.DrawEdge(box, Edge::SunkenButton);
    // A latched button shows the halftone face until it is let up.
    if (down_ && !(pressing_ && inside_)) {
      canvas.FillChecker(box.Inflate(-2), clBtnFace, clBtnHighlight);
    }
  } else {
    canvas.DrawEdge(box, Edge::RaisedButton);
  }
  const TSize text = CaptionExtent();
  const int shift = pressed ? 1 : 0;
  const int x = box.left + (box.Width() - text.cx + 1) / 2 + shift;
  const int y = box.top + (box.Height() - text.cy + 1) / 2 + shift;
  canvas.DrawText(x, y, Caption(), Font(), box.Inflate(-2));
  if (Parent().FocusCueOwner() == this) canvas.DrawFocusRect(box.Inflate(-3));
}

}  // namespace ui
