// The worksheet's table, written once for the picture, the program and the
// tests: the nineteen rows of D, C and R the student sets in order from
// the start, each with the stages Q1..Q8 the register must show after it
// (what the student writes in; the picture leaves those cells empty), and
// where each cell lies in the 313 x 278 picture (assets/draw_worksheet.py
// reads the rows from here and draws the same grid).
#pragma once

#include <array>

#include "ui/geometry.h"

namespace sheet {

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

// The picture's grid: a 2 px border, one-pixel rules between the cells,
// eleven columns (D, C, R, Q1..Q8) as even as the width allows, a 16 px
// header row and nineteen rows as even as the rest of the height allows.
inline constexpr int kWorksheetWidth = 313;
inline constexpr int kWorksheetHeight = 278;
inline constexpr int kWorksheetColumns = 11;
inline constexpr const char* kWorksheetHeader[kWorksheetColumns] = {
    "D", "C", "R", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8"};

namespace worksheet_grid {
inline constexpr int kBorder = 2;
inline constexpr int kHeaderHeight = 16;
// The first pixel of cell `i` of `count` even cells filling `inner` pixels
// after `start`, each followed by a one-pixel rule.
constexpr int EvenStart(int start, int inner, int count, int i) {
  return start + (inner * i) / count + i;
}
}  // namespace worksheet_grid

// Cell (row, column) of the picture; row 0 is the header.
constexpr ui::TRect WorksheetCell(int row, int column) {
  using namespace worksheet_grid;
  constexpr int inner_w = kWorksheetWidth - 2 * kBorder - (kWorksheetColumns - 1);
  constexpr int rows = static_cast<int>(kWorksheetRows.size());
  constexpr int inner_h = kWorksheetHeight - 2 * kBorder - rows - kHeaderHeight;
  const int left = EvenStart(kBorder, inner_w, kWorksheetColumns, column);
  const int right = EvenStart(kBorder, inner_w, kWorksheetColumns, column + 1) - 1;
  const int body = kBorder + kHeaderHeight + 1;
  const int top = row == 0 ? kBorder : EvenStart(body, inner_h, rows, row - 1);
  const int bottom = row == 0 ? body - 1 : EvenStart(body, inner_h, rows, row) - 1;
  return {left, top, right, bottom};
}

}  // namespace sheet
