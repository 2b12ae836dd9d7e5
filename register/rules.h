// The shift register's rules: what each input button's click does to the
// lines, and the shift itself.
#pragma once

#include <array>

#include "register/line_control.h"

namespace reg {

// Every caption a line can show: its levels.
inline constexpr std::array<const char*, 2> kLevelCaptions = {"0", "1"};

// D clicked: D shows its new level; the stages are untouched.
void JClick(RegisterLines& lines);
// C clicked: C shows its new level; on the rising edge, one shift.
void SpeedButton1Click(RegisterLines& lines);
// R clicked: R shows its new level; on "1", every stage is cleared at once.
void KClick(RegisterLines& lines);
// One shift towards Q8, Q1 taking D, unless R shows anything but "0".
void Raschet(RegisterLines& lines);

}  // namespace reg
