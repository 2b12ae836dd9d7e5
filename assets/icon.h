// The application icon: white L and R on dark green, 32 x 32, 16 colours.
#pragma once

#include "ui/bitmap.h"

namespace assets {

ui::Bitmap ApplicationIcon();

}  // namespace assets
