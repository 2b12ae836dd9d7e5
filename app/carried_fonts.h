// The faces the program carries as the last fallback for the window's
// families, each where the system lacks both the face and its metric clone
// (ui/font_families.h): the faces the layout was measured with, so every
// text keeps its designed width on any machine.  Empty in a build that
// leaves them to the system (LAB8_CARRIED_FONTS=OFF: the Debian package
// depends on fonts-liberation instead).
#pragma once

#include <span>

#include "ui/fonts/font_source.h"

namespace app {

std::span<const ui::CarriedFace> CarriedFaces();

}  // namespace app
