// The teacher's notes, docs/teacher.md, against the program: each row of
// their worksheet table is clicked as its last column says, and the inputs
// and stages the window then shows are the ones the row lists.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/lab_window.h"
#include "tests/support/worksheet_rows.h"

namespace {

using testing_support::kC;
using testing_support::kD;
using testing_support::kR;
using testing_support::LabWindow;

// WorksheetTable lets in only rows of exactly 13 cells, so the test reads up to cells[12] without
// checking the size.
struct NotesRow {
  std::vector<std::string> cells;  // row, D, C, R, Q1..Q8, clicks
};

// Strips spaces only, not tabs. Text that is all spaces gives "", and testing for that first keeps
// substr from throwing on npos.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  const auto last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// Empty parts are kept, so later cells never shift: "a,,b" gives three parts and "" gives one. The
// separator must not be empty, or the loop would never advance.
std::vector<std::string> Split(const std::string& line, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = line.find(separator, start)) != std::string::npos;) {
    parts.push_back(Trim(line.substr(start, at - start)));
    start = at + separator.size();
  }
  parts.push_back(Trim(line.substr(start)));
  return parts;
}

// The table's numbered rows: "| 1 | 1 | 0 | 0 | 0 | ... | D |".
std::vector<NotesRow> WorksheetTable() {
  std::ifstream in(LAB8_SOURCE_DIR "/docs/teacher.md");
  std::vector<NotesRow> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    // Drops the outer bars, which would otherwise add an empty cell at each end. The "| " test
    // above ensures two characters, so size() - 2 cannot wrap.
    std::vector<std::string> cells = Split(line.substr(1, line.size() - 2), "|");
    // The digit test passes over the heading and the dashed rule. The cast is needed because
    // isdigit is undefined for the negative chars that UTF-8 text can hold.
    if (cells.size() == 13 && !cells[0].empty() &&
        std::isdigit(static_cast<unsigned char>(cells[0][0]))) {
      rows.push_back({cells});
    }
  }
  return rows;
}

TEST(TeacherNotes, WorksheetTableIsWhatTheWindowShowsClickedAsNoted) {
  const std::vector<NotesRow> rows = WorksheetTable();
  // Stops here on a mismatch, since the loop indexes kWorksheetRows by table row.
  ASSERT_EQ(rows.size(), testing_support::kWorksheetRows.size());
  // One window serves every row, so a row's clicks start from the levels the row before left.
  LabWindow w;
  app::TForm1& f = w.Form();
  const std::array<ui::TStaticText*, 8> stages = {f.Q1, f.Q2, f.Q3, f.Q4, f.Q5, f.Q6, f.Q7, f.Q8};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& cells = rows[i].cells;
    SCOPED_TRACE("row " + cells[0]);
    EXPECT_EQ(cells[0], std::to_string(i + 1));
    for (const std::string& click : Split(cells[12], ",")) {
      if (click == "D") {
        w.Click(kD.x, kD.y);
      } else if (click == "R") {
        w.Click(kR.x, kR.y);
      } else if (click == "C ↑" || click == "C ↓") {
        w.Click(kC.x, kC.y);
        // Both arrows are the same click; the arrow only says which level C must show afterwards.
        EXPECT_EQ(f.SpeedButton1->Caption(), click == "C ↑" ? "1" : "0") << click;
      } else {
        ADD_FAILURE() << "unknown click '" << click << "'";
      }
    }
    EXPECT_EQ(cells[1], f.J->Caption());
    EXPECT_EQ(cells[2], f.SpeedButton1->Caption());
    EXPECT_EQ(cells[3], f.K->Caption());
    std::string noted, shown;
    // Q1 to Q8 are cells 4 to 11, so k = 7 reads cells[11], just before the clicks.
    for (int k = 0; k < 8; ++k) {
      noted += cells[4 + k];
      shown += stages[k]->Caption();
    }
    EXPECT_EQ(noted, shown);
    EXPECT_EQ(noted, testing_support::kWorksheetRows[i].stages);
  }
}

}  // namespace
