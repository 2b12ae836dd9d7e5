// A picture at another size: bilinear resampling with pixel centres
// aligned, as a scaled window shows its pictures.
#pragma once

#include "ui/bitmap.h"

namespace ui {

// `source` resampled to width x height pixels (both at least 1).  Each
// channel of each pixel is the two-way linear blend of its four nearest
// source pixels, rounded half away from zero.
Bitmap Resample(const Bitmap& source, int width, int height);

}  // namespace ui
