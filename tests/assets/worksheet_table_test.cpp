// The worksheet picture read back from its decoded pixels as a student
// reads it: find the ruled table, then tell each D, C, R cell's digit by
// comparing its ink with the glyphs of known cells.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "assets/pictures.h"
#include "sheet/worksheet_rows.h"
#include "ui/bitmap.h"
#include "ui/jpeg_image.h"

namespace {

constexpr int kWidth = sheet::kWorksheetWidth;
constexpr int kHeight = sheet::kWorksheetHeight;

// D, C and R of row `row` (from 1) of the sheet's table, as digits.
std::string Levels(int row) {
  const sheet::WorksheetRow& r = sheet::kWorksheetRows[static_cast<std::size_t>(row - 1)];
  return {static_cast<char>('0' + r.d), static_cast<char>('0' + r.c), static_cast<char>('0' + r.r)};
}

int Grey(const ui::Bitmap& b, int x, int y) {
  return static_cast<int>(ui::PixelR(b.At(x, y)));
}

struct RuleRun {
  int first;
  int last;
};

// Columns (or rows) that are rules: nearly every pixel along them is
// darker than the paper.  Neighbouring rule lines make one run.
std::vector<RuleRun> RuleRuns(const ui::Bitmap& b, bool columns) {
  const int lines = columns ? b.width : b.height;
  const int length = columns ? b.height : b.width;
  std::vector<RuleRun> runs;
  for (int i = 0; i < lines; ++i) {
    int dark = 0;
    for (int j = 0; j < length; ++j) dark += Grey(b, columns ? i : j, columns ? j : i) < 200;
    if (dark * 100 < length * 95) continue;
    if (!runs.empty() && runs.back().last == i - 1) {
      runs.back().last = i;
    } else {
      runs.push_back({i, i});
    }
  }
  return runs;
}

// The ink of one cell, cropped to its bounding box.
struct Glyph {
  int width = 0;
  int height = 0;
  std::vector<bool> ink;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x];
  }
  bool Empty() const { return width == 0; }
};

// The cell's inside is everything between the rule runs around it.
Glyph CellGlyph(const ui::Bitmap& b, RuleRun left, RuleRun right, RuleRun top, RuleRun bottom) {
  const auto inked = [&](int x, int y) { return Grey(b, x, y) < 128; };
  int x0 = b.width, x1 = -1, y0 = b.height, y1 = -1;
  for (int y = top.last + 1; y < bottom.first; ++y) {
    for (int x = left.last + 1; x < right.first; ++x) {
      if (!inked(x, y)) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  Glyph g;
  if (x1 < 0) return g;
  g.width = x1 - x0 + 1;
  g.height = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) g.ink.push_back(inked(x, y));
  }
  return g;
}

// Pixels in which two glyphs differ, laid over each other at their corners.
int Difference(const Glyph& a, const Glyph& b) {
  int differ = 0;
  for (int y = 0; y < std::max(a.height, b.height); ++y) {
    for (int x = 0; x < std::max(a.width, b.width); ++x) differ += a.At(x, y) != b.At(x, y);
  }
  return differ;
}

// Whether the glyph encloses paper, as "0" does and "1" does not.
bool EnclosesPaper(const Glyph& g) {
  const int w = g.width + 2, h = g.height + 2;
  std::vector<bool> reached(static_cast<std::size_t>(w) * h, false);
  std::vector<std::pair<int, int>> stack = {{0, 0}};
  reached[0] = true;
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || reached[ny * w + nx]) continue;
      if (g.At(nx - 1, ny - 1)) continue;
      reached[ny * w + nx] = true;
      stack.push_back({nx, ny});
    }
  }
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!g.At(x, y) && !reached[(y + 1) * w + x + 1]) return true;
    }
  }
  return false;
}

// Mean length of the horizontal ink runs: 1 for thin strokes, 2 for bold.
double StrokeWidth(const Glyph& g) {
  int runs = 0, inked = 0;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      inked += g.At(x, y);
      runs += g.At(x, y) && !g.At(x - 1, y);
    }
  }
  return runs == 0 ? 0.0 : static_cast<double>(inked) / runs;
}

class WorksheetTable : public testing::Test {
 protected:
  void SetUp() override {
    decoded_ = ui::DecodeJpeg(assets::WorksheetJpeg());
    ASSERT_TRUE(decoded_.has_value());
    ASSERT_EQ(decoded_->width, kWidth);
    ASSERT_EQ(decoded_->height, kHeight);
    columns_ = RuleRuns(*decoded_, true);
    rows_ = RuleRuns(*decoded_, false);
    ASSERT_EQ(columns_.size(), 12u) << "vertical rules of eleven columns";
    ASSERT_EQ(rows_.size(), 21u) << "horizontal rules of twenty rows";
  }
  // Cell (column, row), both from 0; row 0 is the header.
  Glyph Cell(int column, int row) const {
    return CellGlyph(*decoded_, columns_[column], columns_[column + 1], rows_[row], rows_[row + 1]);
  }
  // Mean grey of the pixels along a run of rule lines.
  double RunGrey(RuleRun run, bool column) const {
    long sum = 0, n = 0;
    for (int i = run.first; i <= run.last; ++i) {
      for (int j = 0; j < (column ? kHeight : kWidth); ++j) {
        sum += Grey(*decoded_, column ? i : j, column ? j : i), ++n;
      }
    }
    return static_cast<double>(sum) / n;
  }

  std::optional<ui::Bitmap> decoded_;
  std::vector<RuleRun> columns_;
  std::vector<RuleRun> rows_;
};

}  // namespace

namespace {

TEST(WorksheetPicture, DecodesTo313By278GreyPixels) {
  const auto decoded = ui::DecodeJpeg(assets::WorksheetJpeg());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, kWidth);
  EXPECT_EQ(decoded->height, kHeight);
  int coloured = 0;
  for (ui::Pixel p : decoded->pixels) {
    coloured += ui::PixelR(p) != ui::PixelG(p) || ui::PixelG(p) != ui::PixelB(p);
  }
  EXPECT_EQ(coloured, 0);
}

TEST_F(WorksheetTable, GreyRulesInsideDarkerBorderAtThePictureEdges) {
  EXPECT_EQ(columns_.front().first, 0);
  EXPECT_EQ(columns_.back().last, kWidth - 1);
  EXPECT_EQ(rows_.front().first, 0);
  EXPECT_EQ(rows_.back().last, kHeight - 1);
  double darkest_rule = 0, lightest_rule = 255;
  for (bool column : {true, false}) {
    const auto& runs = column ? columns_ : rows_;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
      const double grey = RunGrey(runs[i], column);
      darkest_rule = std::max(darkest_rule, grey);
      lightest_rule = std::min(lightest_rule, grey);
    }
    for (RuleRun border : {runs.front(), runs.back()}) {
      EXPECT_LT(RunGrey(border, column), lightest_rule - 40) << "border darker than the rules";
    }
  }
  EXPECT_GT(lightest_rule, 100) << "rules are grey, not black";
  EXPECT_LT(darkest_rule, 220) << "rules are visible on the paper";
}

TEST_F(WorksheetTable, HeaderNamesTheElevenColumnsInBold) {
  std::vector<Glyph> names;
  for (int column = 0; column < 11; ++column) {
    names.push_back(Cell(column, 0));
    ASSERT_FALSE(names.back().Empty()) << "column " << column;
    EXPECT_GE(StrokeWidth(names.back()), 1.8) << "column " << column;
  }
  // D, C, R, Q1 ... Q8: all different; Q1 to Q8 begin with the same letter
  // and are wider than the single letters.
  for (int a = 0; a < 11; ++a) {
    for (int b = a + 1; b < 11; ++b) EXPECT_GT(Difference(names[a], names[b]), 4) << a << "/" << b;
  }
  for (int q = 3; q < 11; ++q) {
    EXPECT_GT(names[q].width, names[0].width + 3) << "Q" << q - 2;
    for (int y = 0; y < names[q].height; ++y) {
      for (int x = 0; x < names[q].width / 2; ++x) {
        ASSERT_EQ(names[q].At(x, y), names[3].At(x, y)) << "Q" << q - 2 << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(WorksheetTable, NineteenRowsShowTheInputLevels) {
  // The glyphs of two known cells: row 1 reads D = 1, C = 0.
  const Glyph one = Cell(0, 1);
  const Glyph zero = Cell(1, 1);
  ASSERT_FALSE(one.Empty());
  ASSERT_FALSE(zero.Empty());
  ASSERT_TRUE(EnclosesPaper(zero)) << "the '0' glyph is a closed loop";
  ASSERT_FALSE(EnclosesPaper(one)) << "the '1' glyph is open";
  ASSERT_GT(Difference(one, zero), 10);
  EXPECT_LT(StrokeWidth(zero), 1.5) << "digits are not bold";

  for (int row = 1; row <= 19; ++row) {
    std::string shown;
    for (int column = 0; column < 3; ++column) {
      const Glyph g = Cell(column, row);
      const int to_zero = Difference(g, zero);
      const int to_one = Difference(g, one);
      if (g.Empty()) {
        shown += ' ';
      } else if (std::min(to_zero, to_one) > 2) {
        shown += '?';  // neither digit
      } else {
        shown += to_zero < to_one ? '0' : '1';
      }
    }
    EXPECT_EQ(shown, Levels(row)) << "row " << row << " (D, C, R)";
  }
}

// What assistive technology is told of the cells' places is where the
// picture's rules bound them.
TEST_F(WorksheetTable, TheSheetsGridIsThePicturesCells) {
  for (int row = 0; row <= 19; ++row) {
    for (int column = 0; column < 11; ++column) {
      const ui::TRect cell = sheet::WorksheetCell(row, column);
      EXPECT_EQ(cell.left, columns_[column].last + 1) << row << "," << column;
      EXPECT_EQ(cell.right, columns_[column + 1].first) << row << "," << column;
      EXPECT_EQ(cell.top, rows_[row].last + 1) << row << "," << column;
      EXPECT_EQ(cell.bottom, rows_[row + 1].first) << row << "," << column;
    }
  }
}

TEST_F(WorksheetTable, StageColumnsAreLeftEmpty) {
  for (int row = 1; row <= 19; ++row) {
    for (int column = 3; column < 11; ++column) {
      // Not even faint marks: nothing darker than light grey.
      int marks = 0;
      for (int y = rows_[row].last + 1; y < rows_[row + 1].first; ++y) {
        for (int x = columns_[column].last + 1; x < columns_[column + 1].first; ++x) {
          marks += Grey(*decoded_, x, y) < 200;
        }
      }
      EXPECT_EQ(marks, 0) << "Q" << column - 2 << " in row " << row;
    }
  }
}

}  // namespace
