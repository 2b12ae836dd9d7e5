// A picture item: draws its picture at natural size, at the top-left of its
// box or centred in it; the box around the picture shows the form.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control.h"
#include "ui/jpeg_image.h"

namespace ui {

class TPicture {
 public:
  void LoadJpeg(std::span<const std::uint8_t> stream) { jpeg_.LoadFromBytes(stream); }
  TJPEGImage& Graphic() { return jpeg_; }

 private:
  TJPEGImage jpeg_;
};

class TImage : public TControl {
 public:
  TImage(TForm& parent, std::string name) : TControl(parent, std::move(name)) {}
  bool Center = false;
  TPicture Picture;
  void Paint(Canvas& canvas) override;
};

}  // namespace ui
