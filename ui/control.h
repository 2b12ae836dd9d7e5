// A visual control of a form.  Graphic controls paint on the form's surface
// in creation order; windowed controls lie above all of them.
#pragma once

#include "ui/canvas.h"
#include "ui/component.h"
#include "ui/events.h"
#include "ui/geometry.h"

namespace ui {

class TForm;

enum class TAlign { alNone, alBottom };

class TControl : public TComponent {
 public:
  TControl(TForm& parent, std::string name);

  TForm& Parent() const { return parent_; }
  const TRect& BoundsRect() const { return bounds_; }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // The control's place in the keyboard's Tab order, or -1: the keyboard
  // focus never goes to it.
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int order);

  virtual bool Windowed() const { return false; }
  // What Paint may cover: the bounds, unless the control draws beyond them.
  virtual TRect PaintRect() const { return BoundsRect(); }
  // True when Paint covers every pixel of the bounds, so nothing painted
  // under the control shows.
  virtual bool Opaque() const { return false; }
  // The part of the bounds where Paint covers every pixel: all of them for
  // an opaque control, none by default.
  virtual TRect OpaqueRect() const { return Opaque() ? BoundsRect() : TRect{}; }
  // Paints the control; the canvas origin is the client area's corner.
  // Paint only reads state.
  virtual void Paint(Canvas& canvas) = 0;

  // Mouse input in client coordinates.  A left press captures the mouse
  // (unless the control says otherwise), so the release arrives here
  // wherever it happens.
  virtual bool CapturesPress() const { return true; }
  virtual void MouseDown(MouseButton /*button*/, TPoint /*p*/, int /*clicks*/) {}
  virtual void MouseMove(TPoint /*p*/) {}
  virtual void MouseUp(MouseButton /*button*/, TPoint /*p*/) {}

  void Invalidate();

 protected:
  // Called when the bounds may need to follow the content (autosize).
  virtual void AdjustSize() {}

 private:
  TForm& parent_;
  TRect bounds_;
  TAlign align_ = TAlign::alNone;
  int tab_order_ = -1;
};

}  // namespace ui
