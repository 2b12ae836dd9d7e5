// The lab sheet's items: the assignment texts, the control questions, the
// footer strip and the two pictures.
#pragma once

#include <span>

#include "ui/layout.h"

namespace sheet {

std::span<const ui::ItemSpec> SheetItems();

}  // namespace sheet
