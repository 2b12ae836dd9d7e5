// A storm of mouse events through the dispatch path, every event checked
// against the reference model and the window's invariants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/storm/storm_runner.h"
#include "ui/label.h"
#include "ui/shape.h"

namespace {

using storm::CheckOptions;
using storm::StormGeometry;

constexpr std::uint64_t kSeed = 20261218;

TEST(EventStorm, HundredThousandEventsKeepTheRegisterAndTheWindowIntact) {
  {
    storm::StormRun probe(CheckOptions{});
    ASSERT_TRUE(probe.PixelChecks()) << "no font draws the digits: the pixel checks would be off";
  }
  const storm::StormReport report = storm::RunStorm(kSeed, 100000, 10000);
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.checked, 100000u);
}

// On a desktop that doubles every pixel the same rules hold, through the
// same dispatch path in device pixels.
TEST(EventStorm, TwiceTheScaleKeepsEveryInvariant) {
  CheckOptions options;
  options.scale = 2;
  const storm::StormReport report = storm::RunStorm(kSeed + 1, 20000, 5000, options);
  EXPECT_TRUE(report.pixels);
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.checked, 20000u);
}

// The storm's fixed menu points and its model of the layout must match the
// window, or its verdicts mean nothing.
TEST(EventStorm, StormGeometryMatchesTheWindow) {
  testing_support::LabWindow window;
  const StormGeometry g(window.Form());
  for (const ui::TRect& button : g.buttons) {
    for (const ui::TRect& other : g.controls) EXPECT_FALSE(button.Intersects(other));
  }
  const std::vector<ui::Pixel> before = window.Screen().Screen();
  window.ClickSurface(StormGeometry::kFile.x, StormGeometry::kFile.y);
  const std::vector<ui::Pixel>& open = window.Screen().Screen();
  const int w = window.Screen().Width();
  int changed = 0;
  for (std::size_t i = 0; i < open.size(); ++i) {
    if (open[i] == before[i]) continue;
    ++changed;
    const ui::TPoint p{static_cast<int>(i % w), static_cast<int>(i / w)};
    ASSERT_TRUE(StormGeometry::kMenuZone.Contains(p))
        << "the menu painted at " << p.x << "," << p.y;
  }
  EXPECT_GT(changed, 100) << "\"Файл\" did not open its popup";
  window.ClickSurface(StormGeometry::kExit.x, StormGeometry::kExit.y);
  EXPECT_TRUE(window.Form().Closed());
}

// Faults planted in the running program: the storm must find each and
// shrink it to the few events that show it.
void ShowLevel(ui::TSpeedButton& b) {
  b.SetFontColor(b.Down() ? ui::clRed : ui::clBlue);
  b.SetCaption(b.Down() ? "1" : "0");
}
void CopyLevel(const ui::TTextControl& from, ui::TTextControl& to) {
  to.SetCaption(from.Caption());
  to.SetFontColor(from.Font().Color);
}

struct PlantedFault {
  const char* name;
  std::function<void(app::TForm1&)> plant;
  std::size_t shortest;  // events in the shortest sequence that shows it
};

TEST(EventStorm, FindsPlantedFaultsAndShrinksThem) {
  const PlantedFault faults[] = {
      {"shift copies first to last",
       [](app::TForm1& f) {
         f.SpeedButton1->OnClick = [&f](ui::TObject*) {
           ShowLevel(*f.SpeedButton1);
           if (!f.SpeedButton1->Down() || f.K->Caption() != "0") return;
           ui::TStaticText* q[] = {f.Q1, f.Q2, f.Q3, f.Q4, f.Q5, f.Q6, f.Q7, f.Q8};
           CopyLevel(*f.J, *q[0]);
           for (int k = 1; k < 8; ++k) CopyLevel(*q[k - 1], *q[k]);
         };
       },
       4},
      {"clock not ignored in reset",
       [](app::TForm1& f) {
         f.SpeedButton1->OnClick = [&f](ui::TObject*) {
           ShowLevel(*f.SpeedButton1);
           if (f.SpeedButton1->Down()) f.Raschet();
           if (f.SpeedButton1->Down() && f.K->Caption() == "1") CopyLevel(*f.J, *f.Q1);
         };
       },
       6},
      {"caption written without its colour",
       [](app::TForm1& f) {
         f.J->OnClick = [&f](ui::TObject*) { f.J->SetCaption(f.J->Down() ? "1" : "0"); };
       },
       2},
      {"a handler touches a letter of the symbol",
       [](app::TForm1& f) {
         f.K->OnClick = [&f](ui::TObject* sender) {
           f.KClick(sender);
           f.Find<ui::TLabel>("K1")->SetCaption("S");
         };
       },
       2},
      {"a handler nudges a line of the symbol",
       [](app::TForm1& f) {
         f.J->OnClick = [&f](ui::TObject* sender) {
           f.JClick(sender);
           ui::TShape* line = f.Find<ui::TShape>("Shape7");
           line->SetBounds(line->Left() + 1, line->Top(), line->Width(), line->Height());
         };
       },
       2},
  };
  for (const PlantedFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    CheckOptions options;
    options.plant = fault.plant;
    const storm::StormReport report =
        storm::RunStorm(kSeed, 20000, 2000, options, std::chrono::seconds(30));
    ASSERT_NE(report.failure, "");
    EXPECT_NE(report.failure.find("storm seed"), std::string::npos);
    EXPECT_EQ(report.shrunk_length, fault.shortest) << report.failure;
  }
}

}  // namespace
