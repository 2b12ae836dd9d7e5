// A static text: a child window that lies above every drawn item, with an
// optional sunken border, an alignment, and a size that fits its caption
// (the caption's extent plus two pixels on each side).
#pragma once

#include "ui/text_control.h"

namespace ui {

enum class TStaticBorderStyle { sbsNone, sbsSunken };
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };

class TStaticText : public TTextControl {
 public:
  static constexpr int kMargin = 2;

  TStaticText(TForm& parent, std::string name);

  bool Windowed() const override { return true; }
  bool Opaque() const override { return true; }
  void Paint(Canvas& canvas) override;

  TStaticBorderStyle BorderStyle() const { return border_; }
  void SetBorderStyle(TStaticBorderStyle border);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TColor Color() const { return color_; }
  void SetColor(TColor color);

 protected:
  TSize SizeForText(TSize text) const override;

 private:
  TStaticBorderStyle border_ = TStaticBorderStyle::sbsNone;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  TColor color_ = clBtnFace;
};

}  // namespace ui
