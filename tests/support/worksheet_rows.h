// The worksheet's nineteen rows, set in order from the start: D, C, R as the
// row gives them, then the stages Q1..Q8 that the register must show after.
#pragma once

#include <array>

namespace testing_support {

struct WorksheetRow {
  int d, c, r;
  const char* stages;
};

inline constexpr std::array<WorksheetRow, 19> kWorksheetRows = {{
    {1, 0, 0, "00000000"}, {1, 1, 0, "10000000"}, {0, 0, 0, "10000000"}, {0, 1, 0, "01000000"},
    {1, 0, 0, "01000000"}, {1, 1, 0, "10100000"}, {1, 0, 0, "10100000"}, {1, 1, 0, "11010000"},
    {0, 0, 0, "11010000"}, {0, 1, 0, "01101000"}, {0, 0, 0, "01101000"}, {0, 1, 0, "00110100"},
    {0, 0, 0, "00110100"}, {0, 1, 0, "00011010"}, {1, 0, 0, "00011010"}, {1, 1, 0, "10001101"},
    {1, 0, 0, "10001101"}, {1, 1, 0, "11000110"}, {1, 1, 1, "00000000"},
}};

}  // namespace testing_support
