#include "register/rules.h"

namespace reg {
namespace {

const char* const kZero = kLevelCaptions[0];
const char* const kOne = kLevelCaptions[1];

// A button shows its level after its own down state: down is "1" in red.
void ShowButtonLevel(InputButton& button) {
  if (button.Down()) {
    button.SetFontColor(ui::clRed);
    button.SetCaption(kOne);
  } else {
    button.SetFontColor(ui::clBlue);
    button.SetCaption(kZero);
  }
}

// A level moves with its colour.
void Copy(const LineControl& from, LineControl& to) {
  to.SetCaption(from.Caption());
  to.SetFontColor(from.FontColor());
}

void Clear(LineControl& stage) {
  stage.SetCaption(kZero);
  stage.SetFontColor(ui::clBlue);
}

}  // namespace

void JClick(RegisterLines& lines) {
  ShowButtonLevel(lines.J);
}

void SpeedButton1Click(RegisterLines& lines) {
  ShowButtonLevel(lines.SpeedButton1);
  if (lines.SpeedButton1.Down()) Raschet(lines);
}

void KClick(RegisterLines& lines) {
  ShowButtonLevel(lines.K);
  if (!lines.K.Down()) return;
  Clear(lines.Q8);
  Clear(lines.Q7);
  Clear(lines.Q6);
  Clear(lines.Q5);
  Clear(lines.Q4);
  Clear(lines.Q3);
  Clear(lines.Q2);
  Clear(lines.Q1);
}

void Raschet(RegisterLines& lines) {
  if (lines.K.Caption() != kZero) return;  // held in reset: the clock is ignored
  // Last to first, so each stage takes the old level of the one before it.
  Copy(lines.Q7, lines.Q8);
  Copy(lines.Q6, lines.Q7);
  Copy(lines.Q5, lines.Q6);
  Copy(lines.Q4, lines.Q5);
  Copy(lines.Q3, lines.Q4);
  Copy(lines.Q2, lines.Q3);
  Copy(lines.Q1, lines.Q2);
  Copy(lines.J, lines.Q1);
}

}  // namespace reg
