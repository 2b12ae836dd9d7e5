// The worksheet's nineteen rows, set in order from the start: D, C, R as the
// row gives them, then the stages Q1..Q8 that the register must show after.
// The one table is the sheet's.
#pragma once

#include "sheet/worksheet_rows.h"

namespace testing_support {

using sheet::WorksheetRow;
inline constexpr const auto& kWorksheetRows = sheet::kWorksheetRows;

}  // namespace testing_support
