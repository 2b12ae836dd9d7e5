// A picture item: draws its picture at natural size, at the top-left of its
// box or centred in it; the box around the picture shows the form.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "ui/control.h"
#include "ui/jpeg_image.h"

namespace ui {

class TPicture {
 public:
  // A new stream: whoever shows the picture repaints it.
  void LoadJpeg(std::span<const std::uint8_t> stream);
  TJPEGImage& Graphic() { return jpeg_; }
  const TJPEGImage& Graphic() const { return jpeg_; }
  std::function<void()> OnChange;

 private:
  TJPEGImage jpeg_;
};

// Where a picture of `picture` size lies in a box: at its top-left, or
// centred in it.
TRect PictureRect(TRect box, bool center, TSize picture);

class TImage : public TControl {
 public:
  TImage(TForm& parent, std::string name);
  bool Center() const { return center_; }
  void SetCenter(bool center);
  TPicture& Picture() { return picture_; }
  // Where the picture lies once decoded: the form shows through only
  // around it.
  TRect OpaqueRect() const override;
  void Paint(Canvas& canvas) override;

 private:
  bool center_ = false;
  TPicture picture_;
};

}  // namespace ui
