// The register rules on fake controls: the state table and the worksheet
// sequence, with the lines read back from the fakes after every step.
#include "register/rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/worksheet_rows.h"

namespace {

class FakeLine : public reg::InputButton {
 public:
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& c) override {
    caption = c;
    log.push_back(c);
  }
  ui::TColor FontColor() const override { return color; }
  void SetFontColor(ui::TColor c) override { color = c; }
  bool Down() const override { return down; }

  std::string caption = "0";
  ui::TColor color = ui::clBlue;
  bool down = false;
  std::vector<std::string> log;
};

struct FakeRegister {
  std::array<FakeLine, 3> inputs;  // J, SpeedButton1, K
  std::array<FakeLine, 8> stages;
  reg::RegisterLines lines{inputs[0], inputs[1], inputs[2], stages[0], stages[1], stages[2],
                           stages[3], stages[4], stages[5], stages[6], stages[7]};

  // A click flips the button's down state first, then runs its handler.
  void ClickD() {
    inputs[0].down = !inputs[0].down;
    reg::JClick(lines);
  }
  void ClickC() {
    inputs[1].down = !inputs[1].down;
    reg::SpeedButton1Click(lines);
  }
  void ClickR() {
    inputs[2].down = !inputs[2].down;
    reg::KClick(lines);
  }
  std::string Stages() const {
    std::string s;
    for (const FakeLine& q : stages) s += q.caption;
    return s;
  }
  void SetStages(const std::string& levels) {
    for (std::size_t i = 0; i < 8; ++i) {
      stages[i].caption = std::string(1, levels[i]);
      stages[i].color = levels[i] == '1' ? ui::clRed : ui::clBlue;
    }
  }
  // Every line's caption agrees with its colour, and each button's down
  // state with its caption.
  void ExpectConsistent() const {
    for (const FakeLine& line : inputs) {
      EXPECT_EQ(line.caption, line.down ? "1" : "0");
    }
    for (const FakeLine& line : stages) {
      ASSERT_TRUE(line.caption == "0" || line.caption == "1");
    }
    for (const FakeLine* line : AllLines()) {
      EXPECT_EQ(line->color, line->caption == "1" ? ui::clRed : ui::clBlue)
          << "caption " << line->caption;
    }
  }
  std::vector<const FakeLine*> AllLines() const {
    std::vector<const FakeLine*> all;
    for (const FakeLine& l : inputs) all.push_back(&l);
    for (const FakeLine& l : stages) all.push_back(&l);
    return all;
  }
};

// Every cell of the state table, from a register holding a mixed pattern.
struct EventCase {
  const char* name;
  bool r_down;  // R's level before the event
  bool d_down;  // D's level before the event
  bool c_down;  // C's level before the event
  char event;   // 'D', 'C' or 'R'
  const char* stages_after;
};

class StateTable : public ::testing::TestWithParam<EventCase> {};

TEST_P(StateTable, EventChangesExactlyWhatTheTableSays) {
  const EventCase& c = GetParam();
  FakeRegister r;
  r.SetStages(c.r_down ? "00000000" : "10110010");
  r.inputs[0].down = c.d_down;
  r.inputs[1].down = c.c_down;
  r.inputs[2].down = c.r_down;
  for (FakeLine& in : r.inputs) {
    in.caption = in.down ? "1" : "0";
    in.color = in.down ? ui::clRed : ui::clBlue;
  }
  const std::array<bool, 3> before{c.d_down, c.c_down, c.r_down};
  switch (c.event) {
    case 'D':
      r.ClickD();
      break;
    case 'C':
      r.ClickC();
      break;
    default:
      r.ClickR();
      break;
  }
  EXPECT_EQ(r.Stages(), c.stages_after);
  const int flipped = c.event == 'D' ? 0 : c.event == 'C' ? 1 : 2;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.inputs[i].down, i == flipped ? !before[i] : before[i]) << "input " << i;
  }
  r.ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Register, StateTable,
    ::testing::Values(EventCase{"D_up_R0", false, false, false, 'D', "10110010"},
                      EventCase{"D_down_R0", false, true, false, 'D', "10110010"},
                      EventCase{"D_R1", true, false, false, 'D', "00000000"},
                      EventCase{"C_rises_D0_R0", false, false, false, 'C', "01011001"},
                      EventCase{"C_rises_D1_R0", false, true, false, 'C', "11011001"},
                      EventCase{"C_falls_R0", false, true, true, 'C', "10110010"},
                      EventCase{"C_rises_R1", true, true, false, 'C', "00000000"},
                      EventCase{"C_falls_R1", true, true, true, 'C', "00000000"},
                      EventCase{"R_rises_clears", false, true, true, 'R', "00000000"},
                      EventCase{"R_falls_keeps_clear", true, true, false, 'R', "00000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rules, ClearGoesFromQ8ToQ1AndShiftMovesColourWithCaption) {
  FakeRegister r;
  r.SetStages("11111111");
  r.ClickR();
  for (const FakeLine& q : r.stages) EXPECT_EQ(q.log, std::vector<std::string>{"0"});
  r.ClickR();
  // A stage holding "1" passes its red on with the caption.
  r.ClickD();
  r.ClickC();
  r.ClickC();
  r.ClickC();
  EXPECT_EQ(r.Stages(), "11000000");
  EXPECT_EQ(r.stages[1].color, ui::clRed);
  r.ExpectConsistent();
}

TEST(Rules, RisingEdgeWhileResetIsNotRemembered) {
  FakeRegister r;
  r.ClickD();  // D = 1
  r.ClickR();  // R = 1
  r.ClickC();  // C rises while held in reset
  r.ClickR();  // R = 0: no late shift
  EXPECT_EQ(r.Stages(), "00000000");
  r.ClickC();  // C falls: nothing
  r.ClickC();  // C rises: now it shifts
  EXPECT_EQ(r.Stages(), "10000000");
}

TEST(Rules, NineRisingEdgesWithDHighFillEveryStage) {
  FakeRegister r;
  r.ClickD();
  for (int edge = 1; edge <= 9; ++edge) {
    r.ClickC();
    r.ClickC();
    std::string expected(8, '0');
    expected.replace(0, static_cast<std::size_t>(std::min(edge, 8)), std::min(edge, 8), '1');
    EXPECT_EQ(r.Stages(), expected) << edge;
  }
  // D toggled between edges: only its level at the edge enters Q1.
  for (int i = 0; i < 5; ++i) r.ClickD();
  r.ClickC();
  EXPECT_EQ(r.Stages(), "01111111");
}

TEST(Rules, WorksheetSequenceFromTheInitialState) {
  FakeRegister r;
  EXPECT_EQ(r.Stages(), "00000000");
  for (std::size_t i = 0; i < testing_support::kWorksheetRows.size(); ++i) {
    const auto& row = testing_support::kWorksheetRows[i];
    // Inputs change in the order a student sets them: D, C, R.
    if (r.inputs[0].down != (row.d == 1)) r.ClickD();
    if (r.inputs[1].down != (row.c == 1)) r.ClickC();
    if (r.inputs[2].down != (row.r == 1)) r.ClickR();
    EXPECT_EQ(r.Stages(), row.stages) << "row " << i + 1;
    r.ExpectConsistent();
  }
}

}  // namespace
