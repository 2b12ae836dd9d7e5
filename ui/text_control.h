// A control that shows a caption in a font: the part of labels, speed
// buttons and static texts that writing a caption or a colour repaints.
#pragma once

#include <string>

#include "ui/control.h"
#include "ui/font.h"

namespace ui {

class TTextControl : public TControl {
 public:
  TTextControl(TForm& parent, std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const TFont& Font() const { return font_; }
  void SetFont(TFont font);
  void SetFontColor(TColor color);

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);

 protected:
  TSize CaptionExtent() const;
  void AdjustSize() override;
  // The box that fits a caption of the given extent.
  virtual TSize SizeForText(TSize text) const { return text; }

 private:
  std::string caption_;
  TFont font_;
  bool auto_size_ = false;
};

}  // namespace ui
