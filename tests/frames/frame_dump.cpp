// Writes the headless window's presented frames for fixed click scripts, as
// binary PPM files, so two builds (before and after a change, or two
// platforms) can be compared byte for byte.
//   lab8_frames OUTPUT_DIR
#include <cstdio>
#include <string>

#include "tests/support/lab_window.h"
#include "tests/support/worksheet_rows.h"

namespace {

using testing_support::LabWindow;

using testing_support::kC;
using testing_support::kD;
using testing_support::kR;
// Surface points of "Файл" and "Выход".
constexpr ui::TPoint kFile{18, 10}, kExit{40, 30};

// A click toggles an input, so only inputs that differ from the previous row are clicked: from
// 1,0,0 to 1,1,0 clicks C alone. The window must start with all three at 0. D goes before C
// because a rising C shifts in the level D has then.
void WorksheetRows(LabWindow& w) {
  int d = 0, c = 0, r = 0;
  for (const auto& row : testing_support::kWorksheetRows) {
    if (row.d != d) w.Click(kD.x, kD.y);
    if (row.c != c) w.Click(kC.x, kC.y);
    if (row.r != r) w.Click(kR.x, kR.y);
    d = row.d, c = row.c, r = row.r;
  }
}

// The name becomes the output file's name, so two scripts sharing one would overwrite each other's
// frame.
struct Script {
  const char* name;
  double scale;
  void (*run)(LabWindow&);
};

// The lambdas capture nothing, which lets them convert to the plain function pointer in Script.
constexpr Script kScripts[] = {
    {"initial", 1.0, [](LabWindow&) {}},
    {"held-d", 1.0, [](LabWindow& w) { w.Press(kD.x, kD.y); }},
    {"rows", 1.0, WorksheetRows},
    {"rows-released-r", 1.0,
     [](LabWindow& w) {
       // The two clicks after the rows flip R and D from the levels the last row set.
       WorksheetRows(w);
       w.Click(kR.x, kR.y);
       w.Click(kD.x, kD.y);
     }},
    {"menu-open", 1.0, [](LabWindow& w) { w.ClickSurface(kFile.x, kFile.y); }},
    {"menu-hot", 1.0,
     [](LabWindow& w) {
       w.ClickSurface(kFile.x, kFile.y);
       w.Send({.kind = ui::InputEvent::Kind::MouseMove, .x = kExit.x, .y = kExit.y});
     }},
    {"menu-closed", 1.0,
     [](LabWindow& w) {
       w.ClickSurface(kFile.x, kFile.y);
       w.Key(ui::Key::Escape);
     }},
    {"scale-1.25", 1.25,
     [](LabWindow& w) {
       w.Click(kD.x, kD.y);
       w.Click(kC.x, kC.y);
     }},
    {"scale-1.25-held-r", 1.25, [](LabWindow& w) { w.Press(kR.x, kR.y); }},
    {"scale-1.5", 1.5,
     [](LabWindow& w) {
       w.Click(kD.x, kD.y);
       w.Click(kC.x, kC.y);
     }},
    {"scale-1.75-rows", 1.75, WorksheetRows},
    {"scale-1.75-menu", 1.75, [](LabWindow& w) { w.ClickSurface(kFile.x, kFile.y); }},
    {"scale-2", 2.0, [](LabWindow&) {}},
    {"scale-2-rows", 2.0, WorksheetRows},
    {"scale-2-menu", 2.0, [](LabWindow& w) { w.ClickSurface(kFile.x, kFile.y); }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lab8_frames OUTPUT_DIR\n");
    return 2;
  }
  for (const Script& script : kScripts) {
    // A new window for each script, so no levels or open menu carry over; WorksheetRows depends on
    // this.
    LabWindow w(script.scale);
    script.run(w);
    // With "out" as the argument, the first frame goes to out/initial.ppm. Nothing here creates
    // the directory.
    const std::string path = std::string(argv[1]) + "/" + script.name + ".ppm";
    // The first failed write ends the run with status 1, apart from 2 for wrong usage; frames
    // already written stay.
    if (!w.SaveScreen(path)) {
      std::fprintf(stderr, "lab8_frames: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
