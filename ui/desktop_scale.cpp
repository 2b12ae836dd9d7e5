#include "ui/desktop_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {

double ScaleForDpi(double dpi) {
  // Whole quarter steps, as desktops offer them; nothing below 1.
  if (dpi > 96.0 && dpi < 96.0 * 8) return std::max(1.0, std::round(dpi / 96.0 * 4) / 4);
  return 1.0;
}

double ScaleFromDpi(const char* dpi) {
  if (dpi == nullptr) return 1.0;
  char* end = nullptr;
  const double value = std::strtod(dpi, &end);
  return end == dpi ? 1.0 : ScaleForDpi(value);
}

}  // namespace ui
