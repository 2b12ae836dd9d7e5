// A build that carries no faces: the system's own are all there is.
#include "app/carried_fonts.h"

namespace app {

std::span<const ui::CarriedFace> CarriedFaces() {
  return {};
}

}  // namespace app
