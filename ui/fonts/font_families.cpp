#include "ui/fonts/font_families.h"

namespace ui {

const char* SubstituteFamily(const std::string& family) {
  if (family == "MS Sans Serif" || family == "Microsoft Sans Serif") return "Arial";
  return family.c_str();
}

const char* MetricClone(const std::string& family) {
  if (family == "Arial") return "Liberation Sans";
  if (family == "Arial Narrow") return "Liberation Sans Narrow";
  return nullptr;
}

bool SetsDesignedWidths(const std::string& family, const std::string& found) {
  const char* clone = MetricClone(family);
  return found == family || (clone != nullptr && found == clone);
}

// Plain DejaVu Sans sets the sheet's lines 14-21 % wider than Arial, too
// wide for the window; its condensed cut 3-9 %.
const char* NearestWidthFamily(const std::string& family) {
  if (family == "Arial" || family == "Arial Narrow") return "DejaVu Sans Condensed";
  return nullptr;
}

}  // namespace ui
