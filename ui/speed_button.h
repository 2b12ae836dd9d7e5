// A speed button: a raised face with a centred caption.  A left press draws
// it pressed and captures the mouse; a release inside is a click.  With a
// GroupIndex it latches down, and with AllowAllUp a click on a down button
// lets it up.  With a Tab order it takes the keyboard focus (see TForm):
// its dotted focus rectangle shows once the keyboard has been used.
#pragma once

#include "ui/text_control.h"

namespace ui {

class TSpeedButton : public TTextControl {
 public:
  TSpeedButton(TForm& parent, std::string name) : TTextControl(parent, std::move(name)) {}

  bool Down() const { return down_; }
  void SetDown(bool down);
  int GroupIndex() const { return group_index_; }
  void SetGroupIndex(int group) { group_index_ = group; }
  bool AllowAllUp() const { return allow_all_up_; }
  void SetAllowAllUp(bool allow) { allow_all_up_ = allow; }
  // Drawn pressed right now: held under the mouse, or latched down.
  bool DrawnPressed() const { return (pressing_ && inside_) || down_; }

  TNotifyEvent OnClick;

  bool Opaque() const override { return true; }
  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, TPoint p, int clicks) override;
  void MouseMove(TPoint p) override;
  void MouseUp(MouseButton button, TPoint p) override;

 private:
  void ReleaseOthersInGroup();

  bool down_ = false;
  int group_index_ = 0;
  bool allow_all_up_ = false;
  bool pressing_ = false;  // the left button went down on us and is still held
  bool inside_ = false;    // the pointer is over us while pressing
};

}  // namespace ui
