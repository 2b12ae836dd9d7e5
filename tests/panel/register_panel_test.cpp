// The register panel driven as a student drives it: mouse clicks through
// the window's dispatch path, and every level read back from the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/lab_window.h"
#include "tests/support/worksheet_rows.h"
#include "ui/color.h"

namespace {

using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;

using testing_support::kC;
using testing_support::kD;
using testing_support::kR;

ui::TRect ButtonBox(ui::TPoint centre) {
  return {centre.x - 12, centre.y - 12, centre.x + 13, centre.y + 13};
}
ui::TRect IndicatorBox(int stage) {
  return ui::TRect::FromSize(304, 142 + 32 * (stage - 1), 13, 23);
}

// The eight stages as the screen shows them, "0"/"1" per stage, "?" if unclear.
std::string ShownStages(const LabWindow& w) {
  std::string s;
  for (int k = 1; k <= 8; ++k) {
    const ShownLevel level = LevelAt(w, IndicatorBox(k));
    s += level == ShownLevel::One ? '1' : level == ShownLevel::Zero ? '0' : '?';
  }
  return s;
}

char ShownInput(const LabWindow& w, ui::TPoint button) {
  const ShownLevel level = LevelAt(w, ButtonBox(button));
  return level == ShownLevel::One ? '1' : level == ShownLevel::Zero ? '0' : '?';
}

const ui::Pixel kFace = ui::ColorToPixel(ui::clBtnFace);
const ui::Pixel kBlack = ui::MakePixel(0, 0, 0);

TEST(RegisterPanel, StartsWithEveryLineAtBlueZeroAndButtonsUp) {
  LabWindow w;
  EXPECT_EQ(ShownStages(w), "00000000");
  for (ui::TPoint b : {kD, kC, kR}) {
    EXPECT_EQ(ShownInput(w, b), '0');
    // A raised face: light top-left edge, dark bottom-right edge.
    const ui::TRect box = ButtonBox(b);
    EXPECT_EQ(w.ClientPixel(box.left, box.top + 5), ui::ColorToPixel(ui::clBtnHighlight));
    EXPECT_EQ(w.ClientPixel(box.right - 1, box.top + 5), ui::ColorToPixel(ui::cl3DDkShadow));
  }
}

TEST(RegisterPanel, WorksheetSequenceByMouseReadFromPixels) {
  LabWindow w;
  for (std::size_t i = 0; i < testing_support::kWorksheetRows.size(); ++i) {
    const auto& row = testing_support::kWorksheetRows[i];
    // The student sets each input the row changes, reading the buttons.
    if (ShownInput(w, kD) != '0' + row.d) w.Click(kD.x, kD.y);
    if (ShownInput(w, kC) != '0' + row.c) w.Click(kC.x, kC.y);
    if (ShownInput(w, kR) != '0' + row.r) w.Click(kR.x, kR.y);
    EXPECT_EQ(ShownInput(w, kD), '0' + row.d) << "row " << i + 1;
    EXPECT_EQ(ShownInput(w, kC), '0' + row.c) << "row " << i + 1;
    EXPECT_EQ(ShownInput(w, kR), '0' + row.r) << "row " << i + 1;
    EXPECT_EQ(ShownStages(w), row.stages) << "row " << i + 1;
  }
}

TEST(RegisterPanel, PressOnClockReleasedOutsideChangesNothing) {
  LabWindow w;
  w.Click(kD.x, kD.y);  // D = 1, so a stray shift would show in Q1
  w.Press(kC.x, kC.y);
  // Held: drawn pressed in (dark top-left edge), but no level has changed.
  const ui::TRect c = ButtonBox(kC);
  EXPECT_EQ(w.ClientPixel(c.left, c.top + 5), ui::ColorToPixel(ui::cl3DDkShadow));
  w.Move(kC.x + 40, kC.y + 40);
  EXPECT_EQ(w.ClientPixel(c.left, c.top + 5), ui::ColorToPixel(ui::clBtnHighlight));
  w.Release(kC.x + 40, kC.y + 40);
  EXPECT_EQ(ShownInput(w, kC), '0');
  EXPECT_FALSE(w.Form().SpeedButton1->Down());
  EXPECT_EQ(ShownStages(w), "00000000");
  // Dragging back inside before letting go is a click after all.
  w.Press(kC.x, kC.y);
  w.Move(0, 0);
  w.Move(kC.x - 5, kC.y + 5);
  w.Release(kC.x - 5, kC.y + 5);
  EXPECT_EQ(ShownInput(w, kC), '1');
  EXPECT_EQ(ShownStages(w), "10000000");
}

// A desktop that sends the window no release for a press let go outside it
// (Windows, where the window holds no capture): the next press ends that
// press as a release outside would, and is a press of its own.
TEST(RegisterPanel, APressWhoseReleaseNeverCameEndsAtTheNextPress) {
  LabWindow w;
  w.Click(kD.x, kD.y);  // D = 1, so a stray shift would show in Q1
  const ui::TRect c = ButtonBox(kC);
  w.Press(kC.x, kC.y);
  w.Move(kC.x + 900, kC.y);  // out of the window, and let go unheard
  // Pressed on bare form and dragged onto C: C is not drawn pressed under
  // the pointer, and letting go there is no click of C's.
  w.Press(20, 200);
  w.Move(kC.x, kC.y);
  EXPECT_EQ(w.ClientPixel(c.left, c.top + 5), ui::ColorToPixel(ui::clBtnHighlight));
  w.Release(kC.x, kC.y);
  EXPECT_EQ(ShownInput(w, kC), '0');
  EXPECT_EQ(ShownStages(w), "00000000");
  // Pressed on C and lost again: a click on R is R's, and then one on C is
  // one click of C's.
  w.Press(kC.x, kC.y);
  w.Move(kC.x, -40);
  w.Click(kR.x, kR.y);
  EXPECT_EQ(ShownInput(w, kR), '1');
  EXPECT_EQ(ShownInput(w, kC), '0');
  w.Press(kC.x, kC.y);
  w.Move(kC.x + 900, kC.y);
  w.Click(kC.x, kC.y);
  EXPECT_EQ(ShownInput(w, kC), '1');
  EXPECT_EQ(ShownStages(w), "00000000");  // R holds the register cleared
}

TEST(RegisterPanel, DoubleClickOnClockIsTwoClicksAndOneShift) {
  LabWindow w;
  w.Click(kD.x, kD.y);
  w.DoubleClick(kC.x, kC.y);
  EXPECT_EQ(ShownInput(w, kC), '0');
  EXPECT_FALSE(w.Form().SpeedButton1->Down());
  EXPECT_EQ(ShownStages(w), "10000000");
}

TEST(RegisterPanel, RightAndMiddleButtonsAndOtherItemsDoNothing) {
  LabWindow w;
  w.Click(kD.x, kD.y);
  for (ui::MouseButton b : {ui::MouseButton::Right, ui::MouseButton::Middle}) {
    w.Click(kC.x, kC.y, b);
    w.Click(kR.x, kR.y, b);
  }
  // Indicators, letters, the frame and the sheet take clicks without effect.
  for (ui::TPoint p : {ui::TPoint{310, 150}, ui::TPoint{140, 160}, ui::TPoint{190, 300},
                       ui::TPoint{500, 200}, ui::TPoint{50, 470}}) {
    w.Click(p.x, p.y);
  }
  EXPECT_EQ(ShownInput(w, kD), '1');
  EXPECT_EQ(ShownInput(w, kC), '0');
  EXPECT_EQ(ShownInput(w, kR), '0');
  EXPECT_EQ(ShownStages(w), "00000000");
}

TEST(RegisterPanel, LatchedButtonStaysDrawnPressedUntilClickedUp) {
  LabWindow w;
  const ui::TRect r = ButtonBox(kR);
  w.Click(kR.x, kR.y);
  EXPECT_EQ(w.ClientPixel(r.left, r.top + 5), ui::ColorToPixel(ui::cl3DDkShadow));
  EXPECT_EQ(ShownInput(w, kR), '1');
  w.Click(kR.x, kR.y);
  EXPECT_EQ(w.ClientPixel(r.left, r.top + 5), ui::ColorToPixel(ui::clBtnHighlight));
  EXPECT_EQ(ShownInput(w, kR), '0');
}

TEST(RegisterPanel, SymbolGeometryReadFromPixels) {
  LabWindow w;
  // Outer frame x 120..264, y 120..408 and the middle column x 160..224,
  // each with a 2 px black border and the face colour inside.
  for (int y : {130, 300, 400}) {
    for (int x : {120, 121, 160, 161, 223, 224, 263, 264}) {
      EXPECT_EQ(w.ClientPixel(x, y), kBlack) << x << "," << y;
    }
    for (int x : {119, 122, 159, 162, 222, 225, 262}) {
      EXPECT_EQ(w.ClientPixel(x, y), kFace) << x << "," << y;
    }
  }
  for (int x : {130, 200, 250}) {
    EXPECT_EQ(w.ClientPixel(x, 120), kBlack);
    EXPECT_EQ(w.ClientPixel(x, 121), kBlack);
    EXPECT_EQ(w.ClientPixel(x, 122), kFace);
    EXPECT_EQ(w.ClientPixel(x, 119), kFace);
    EXPECT_EQ(w.ClientPixel(x, 407), kBlack);
    EXPECT_EQ(w.ClientPixel(x, 408), kBlack);
    EXPECT_EQ(w.ClientPixel(x, 409), kFace);
  }
  // Input stubs x 88..120 at D, C, R; output stubs x 264..296 at each stage.
  for (int y : {160, 208, 256}) {
    for (int x = 88; x <= 120; ++x) {
      EXPECT_EQ(w.ClientPixel(x, y), kBlack) << x << "," << y;
      EXPECT_EQ(w.ClientPixel(x, y + 1), kBlack) << x << "," << y + 1;
    }
    EXPECT_EQ(w.ClientPixel(87, y), kFace);
    EXPECT_EQ(w.ClientPixel(100, y - 1), kFace);
    EXPECT_EQ(w.ClientPixel(100, y + 2), kFace);
  }
  for (int k = 1; k <= 8; ++k) {
    const int y = 152 + 32 * (k - 1);
    for (int x = 264; x <= 296; ++x) EXPECT_EQ(w.ClientPixel(x, y + 1), kBlack) << x << "," << y;
    EXPECT_EQ(w.ClientPixel(297, y), kFace);
    EXPECT_EQ(w.ClientPixel(280, y - 1), kFace);
    EXPECT_EQ(w.ClientPixel(280, y + 2), kFace);
  }
  // Indicators: 13 x 23 sunken boxes at x 304.
  for (int k = 1; k <= 8; ++k) {
    const ui::TRect box = IndicatorBox(k);
    EXPECT_EQ(w.ClientPixel(box.left, box.top + 10), ui::ColorToPixel(ui::clBtnShadow)) << k;
    EXPECT_EQ(w.ClientPixel(box.left + 5, box.top), ui::ColorToPixel(ui::clBtnShadow)) << k;
    EXPECT_EQ(w.ClientPixel(box.right - 1, box.top + 10), ui::ColorToPixel(ui::clWhite)) << k;
    EXPECT_EQ(w.ClientPixel(box.left + 5, box.bottom - 1), ui::ColorToPixel(ui::clWhite)) << k;
    EXPECT_EQ(w.ClientPixel(box.left - 1, box.top + 10), kFace) << k;
    EXPECT_EQ(w.ClientPixel(box.right, box.top + 10), kFace) << k;
    EXPECT_EQ(w.ClientPixel(box.left + 5, box.bottom), kFace) << k;
  }
}

TEST(RegisterPanel, OneShowsInTheSameBoxAsZero) {
  LabWindow w;
  w.Click(kD.x, kD.y);
  w.Click(kC.x, kC.y);
  const ui::TRect box = IndicatorBox(1);
  EXPECT_EQ(w.Form().Q1->BoundsRect(), box);
  EXPECT_EQ(LevelAt(w, box), ShownLevel::One);
  // Red ink stays inside the box's inner area.
  for (int y = box.top - 2; y < box.bottom + 2; ++y) {
    for (int x = box.left - 2; x < box.right + 2; ++x) {
      if (box.Inflate(-1).Contains({x, y})) continue;
      const ui::Pixel p = w.ClientPixel(x, y);
      EXPECT_FALSE(ui::PixelR(p) > 150 && ui::PixelG(p) < 100) << x << "," << y;
    }
  }
}

}  // namespace
