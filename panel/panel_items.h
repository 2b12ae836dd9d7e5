// The register panel's items: the input buttons, the stage indicators and
// the logic symbol drawn around them.
#pragma once

#include <span>

#include "ui/layout.h"

namespace panel {

std::span<const ui::ItemSpec> PanelItems();

}  // namespace panel
