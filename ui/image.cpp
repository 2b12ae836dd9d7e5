#include "ui/image.h"

namespace ui {

void TImage::Paint(Canvas& canvas) {
  const Bitmap* bitmap = Picture.Graphic().GetBitmap();
  if (bitmap == nullptr) return;  // nothing to show: the form's colour stays
  int x = Left();
  int y = Top();
  if (Center) {
    x += (Width() - bitmap->width) / 2;
    y += (Height() - bitmap->height) / 2;
  }
  // Clip to the box: a picture larger than its box shows only its part.
  const TRect saved = canvas.DeviceClip();
  canvas.SetDeviceClip(saved.Intersection(canvas.ToDevice(BoundsRect())));
  canvas.DrawBitmap(x, y, *bitmap);
  canvas.SetDeviceClip(saved);
}

}  // namespace ui
