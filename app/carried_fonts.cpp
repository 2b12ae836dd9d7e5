#include "app/carried_fonts.h"

#include <array>

#include "assets/fonts.h"

namespace app {

// The styles the window's description asks for: "Arial" (and "MS Sans
// Serif", which stands for it) regular and bold, "Arial Narrow" bold italic.
std::span<const ui::CarriedFace> CarriedFaces() {
  static const std::array<ui::CarriedFace, 3> kFaces{{
      {"Arial", false, false, "LiberationSans", assets::LiberationSansRegular()},
      {"Arial", true, false, "LiberationSans-Bold", assets::LiberationSansBold()},
      {"Arial Narrow", true, true, "LiberationSansNarrow-BoldItalic",
       assets::LiberationSansNarrowBoldItalic()},
  }};
  return kFaces;
}

}  // namespace app
