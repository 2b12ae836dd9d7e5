#include "ui/image.h"

namespace ui {

void TPicture::LoadJpeg(std::span<const std::uint8_t> stream) {
  jpeg_.LoadFromBytes(stream);
  if (OnChange) OnChange();
}

TImage::TImage(TForm& parent, std::string name) : TControl(parent, std::move(name)) {
  picture_.OnChange = [this] { Invalidate(); };
}

void TImage::SetCenter(bool center) {
  if (center == center_) return;
  center_ = center;
  Invalidate();
}

TRect PictureRect(TRect box, bool center, TSize picture) {
  int x = box.left;
  int y = box.top;
  if (center) {
    x += (box.Width() - picture.cx) / 2;
    y += (box.Height() - picture.cy) / 2;
  }
  return TRect::FromSize(x, y, picture.cx, picture.cy);
}

TRect TImage::OpaqueRect() const {
  const Bitmap* bitmap = picture_.Graphic().Decoded();
  if (bitmap == nullptr) return {};
  return PictureRect(BoundsRect(), center_, {bitmap->width, bitmap->height})
      .Intersection(BoundsRect());
}

void TImage::Paint(Canvas& canvas) {
  const Bitmap* bitmap = picture_.Graphic().GetBitmap();
  if (bitmap == nullptr) return;  // nothing to show: the form's colour stays
  // Clip to the box: a picture larger than its box shows only its part.
  const TRect saved = canvas.DeviceClip();
  canvas.SetDeviceClip(saved.Intersection(canvas.ToDevice(BoundsRect())));
  // In a scaled window the picture is resampled once and kept.
  const TRect device =
      canvas.ToDevice(PictureRect(BoundsRect(), center_, {bitmap->width, bitmap->height}));
  canvas.DrawDevicePixels({device.left, device.top},
                          *picture_.Graphic().GetBitmap(device.Width(), device.Height()));
  canvas.SetDeviceClip(saved);
}

}  // namespace ui
