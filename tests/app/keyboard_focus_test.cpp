// The register worked from the keyboard alone: Tab and Shift+Tab move the
// focus D -> C -> R -> the menu bar and round, Space or Enter clicks the
// focused button through the mouse's own path, and the dotted focus
// rectangle shows only once the keyboard has been used.  Keys go through
// the dispatch path; focus and levels are read back from the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/lab_window.h"
#include "tests/support/worksheet_rows.h"
#include "ui/color.h"

namespace {

using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;
using ui::Key;

constexpr ui::KeyModifiers kShift{.shift = true};

ui::TRect BoxOf(const ui::ItemSpec& spec) {
  return ui::TRect::FromSize(spec.left, spec.top, spec.width, spec.height);
}
const ui::TRect kD = BoxOf(panel::kJ.Spec());
const ui::TRect kC = BoxOf(panel::kSpeedButton1.Spec());
const ui::TRect kR = BoxOf(panel::kK.Spec());

// Which button shows the focus rectangle: "D", "C", "R", "" for none, "?"
// for more than one.  The rectangle lies 3 px inside the box; its top-left
// dot is black, the face there is grey.
std::string CueShown(const LabWindow& w) {
  std::string shown;
  for (const auto& [name, box] : {std::pair{"D", kD}, {"C", kC}, {"R", kR}}) {
    if (w.ClientPixel(box.left + 3, box.top + 3) == ui::ColorToPixel(ui::clBlack)) {
      shown = shown.empty() ? name : "?";
    }
  }
  return shown;
}

// "Файл" selected from the keyboard: its title drawn raised.
bool FileSelected(const LabWindow& w) {
  return w.Screen().ScreenAt(0, 1) == ui::ColorToPixel(ui::clBtnHighlight);
}

void Tab(LabWindow& w, int times = 1, ui::KeyModifiers mods = {}) {
  for (int i = 0; i < times; ++i) w.KeyDown(Key::Tab, mods);
}

TEST(KeyboardFocus, TabAndShiftTabGoRoundDCRAndTheMenuBar) {
  struct Case {
    int tabs;
    bool back;
    const char* cue;
    bool menu;
  };
  const Case cases[] = {
      {1, false, "C", false}, {2, false, "R", false}, {3, false, "", true},  {4, false, "D", false},
      {1, true, "", true},    {2, true, "R", false},  {3, true, "C", false}, {4, true, "D", false},
  };
  for (const Case& c : cases) {
    LabWindow w;
    Tab(w, c.tabs, c.back ? kShift : ui::KeyModifiers{});
    const std::string keys = std::to_string(c.tabs) + (c.back ? " Shift+Tab" : " Tab");
    EXPECT_EQ(CueShown(w), c.cue) << keys;
    EXPECT_EQ(FileSelected(w), c.menu) << keys;
    // The menu's title takes Down as F10's selection does.
    if (c.menu) {
      w.Key(Key::Down);
      EXPECT_EQ(w.Screen().ScreenAt(8, 30), ui::ColorToPixel(ui::clHighlight)) << keys;
    }
  }
}

TEST(KeyboardFocus, TheMouseNeverShowsTheCueNorMovesTheFocus) {
  LabWindow w;
  EXPECT_EQ(CueShown(w), "");
  for (const ui::TRect& box : {kC, kR, kC, kD, kR}) w.Click(box.left + 12, box.top + 12);
  EXPECT_EQ(CueShown(w), "") << "the mouse alone";
  // The keyboard's first Space shows the cue where the focus always was.
  w.Key(Key::Space);
  EXPECT_EQ(CueShown(w), "D");
  EXPECT_EQ(LevelAt(w, kD), ShownLevel::Zero) << "D was 1 after the mouse's clicks";
}

TEST(KeyboardFocus, SpaceAndEnterClickTheFocusedButtonByTheRegistersRules) {
  LabWindow w;
  w.Key(Key::Space);  // D to 1
  EXPECT_EQ(LevelAt(w, kD), ShownLevel::One);
  Tab(w);
  w.Key(Key::Enter);  // C to 1: one shift, Q1 takes D
  EXPECT_EQ(LevelAt(w, kC), ShownLevel::One);
  EXPECT_EQ(LevelAt(w, w.StageBox(1)), ShownLevel::One);
  EXPECT_EQ(LevelAt(w, w.StageBox(2)), ShownLevel::Zero);
  Tab(w);
  w.Key(Key::Space);  // R to 1: every stage cleared
  EXPECT_EQ(LevelAt(w, kR), ShownLevel::One);
  EXPECT_EQ(LevelAt(w, w.StageBox(1)), ShownLevel::Zero);
  // Space with a modifier, and while the mouse holds a button, is no click.
  w.KeyDown(Key::Space, {.ctrl = true});
  EXPECT_EQ(LevelAt(w, kR), ShownLevel::One);
  w.Press(kD.left + 12, kD.top + 12);
  w.Key(Key::Space);
  w.Release(kD.left + 12, kD.top + 12);
  EXPECT_EQ(LevelAt(w, kR), ShownLevel::One) << "Space while the mouse held D";
  EXPECT_EQ(LevelAt(w, kD), ShownLevel::Zero) << "the mouse's click on D";
}

TEST(KeyboardFocus, TheWholeWorksheetByKeyboardGivesTheTablesStages) {
  LabWindow w;
  const ui::TRect buttons[] = {kD, kC, kR};
  int at = 0;  // the focused button
  int level[3] = {0, 0, 0};
  for (std::size_t i = 0; i < testing_support::kWorksheetRows.size(); ++i) {
    const auto& row = testing_support::kWorksheetRows[i];
    const int wanted[3] = {row.d, row.c, row.r};
    for (int b = 0; b < 3; ++b) {
      if (wanted[b] == level[b]) continue;
      while (at != b) {
        Tab(w);
        at = (at + 1) % 4;
        if (at == 3) {  // the menu bar: on to D
          Tab(w);
          at = 0;
        }
      }
      w.Key(Key::Space);
      level[b] = wanted[b];
    }
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(LevelAt(w, buttons[b]), level[b] ? ShownLevel::One : ShownLevel::Zero)
          << "row " << i + 1 << " button " << b;
    }
    for (int k = 1; k <= 8; ++k) {
      const bool one = row.stages[k - 1] == '1';
      EXPECT_EQ(LevelAt(w, w.StageBox(k)), one ? ShownLevel::One : ShownLevel::Zero)
          << "row " << i + 1 << " Q" << k;
    }
  }
}

// A screen reader hears every key before the window: a key it takes is
// not acted on, one it lets go by is.
TEST(KeyboardFocus, AKeyTheSnooperTakesIsNotActedOn) {
  struct Reader : ui::KeySnooper {
    std::vector<ui::InputEvent::Kind> heard;
    bool take = false;
    bool KeyHeard(const ui::InputEvent& key) override {
      heard.push_back(key.kind);
      return take;
    }
  } reader;
  LabWindow w;
  w.App().SetKeySnooper(&reader);
  reader.take = true;
  w.Key(Key::Space);
  w.KeyUp(Key::Space);
  EXPECT_EQ(LevelAt(w, kD), ShownLevel::Zero) << "a taken Space clicked D";
  EXPECT_EQ(CueShown(w), "") << "a taken Space showed the focus";
  reader.take = false;
  w.Key(Key::Space);
  EXPECT_EQ(LevelAt(w, kD), ShownLevel::One);
  EXPECT_EQ(reader.heard, (std::vector<ui::InputEvent::Kind>{ui::InputEvent::Kind::KeyDown,
                                                             ui::InputEvent::Kind::KeyUp,
                                                             ui::InputEvent::Kind::KeyDown}));
  // Mouse input never goes to it.
  w.Click(kC.left + 12, kC.top + 12);
  EXPECT_EQ(reader.heard.size(), 3u);
  w.App().SetKeySnooper(nullptr);
}

}  // namespace
