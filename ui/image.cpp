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
  const std::optional<TSize> size = picture_.Graphic().DecodedSize();
  if (!size) return {};
  return PictureRect(BoundsRect(), center_, *size).Intersection(BoundsRect());
}

void TImage::Paint(Canvas& canvas) {
  const std::optional<TSize> size = picture_.Graphic().Size();
  if (!size) return;  // nothing to show: the form's colour stays
  // Clip to the box: a picture larger than its box shows only its part.
  const TRect saved = canvas.DeviceClip();
  canvas.SetDeviceClip(saved.Intersection(canvas.ToDevice(BoundsRect())));
  // In a scaled window the picture is resampled once and kept.
  const TRect device = canvas.ToDevice(PictureRect(BoundsRect(), center_, *size));
  canvas.DrawDevicePixels({device.left, device.top},
                          *picture_.Graphic().GetBitmap(device.Width(), device.Height()));
  canvas.SetDeviceClip(saved);
}

}  // namespace ui
