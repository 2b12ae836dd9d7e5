#include "ui/font_families.h"

namespace ui {

const char* SubstituteFamily(const std::string& family) {
  if (family == "MS Sans Serif" || family == "Microsoft Sans Serif") return "Arial";
  return family.c_str();
}

// Plain DejaVu Sans sets the sheet's lines 14-21 % wider than Arial, too
// wide for the window; its condensed cut 3-9 %.
const char* NearestWidthFamily(const std::string& family) {
  if (family == "Arial" || family == "Arial Narrow") return "DejaVu Sans Condensed";
  return nullptr;
}

}  // namespace ui
