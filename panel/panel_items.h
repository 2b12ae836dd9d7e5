// The register panel's items: the input buttons, the stage indicators and
// the logic symbol drawn around them; and typed handles to the controls the
// register's rules work.
#pragma once

#include <array>

#include "ui/layout.h"

namespace panel {

// Builds the panel as a compile-time table: small functions fill in what items of one sort share,
// so an entry in kItems gives just a name, a place and what differs. The handles at the end are
// looked up in that table by name, so a renamed entry needs its handle's string changed with it,
// and the table must stay above them. Places are written by hand on a common 32 px pitch, so
// moving a stage means moving its indicator, stub and letter together.
inline constexpr ui::FontSpec kLevelFont{"Arial", 16, true, false, ui::RUSSIAN_CHARSET, ui::clBlue};
inline constexpr ui::FontSpec kLetterArial{"Arial",         16, true, false, ui::RUSSIAN_CHARSET,
                                           ui::clWindowText};
// Differs from kLetterArial in face and charset; the C and R letters ask for it explicitly.
inline constexpr ui::FontSpec kLetterSans{"MS Sans Serif", 16, true, false, ui::DEFAULT_CHARSET,
                                          ui::clWindowText};

// An input button; the keyboard's Tab goes D, C, R (tab_order 0, 1, 2).
constexpr ui::ItemSpec Button(std::string_view name, int top, int group, int tab_order) {
  // The starting "0" in blue is the pair the register rules write for a low level. Raschet
  // compares R's caption with "0", so another starting text there would block the clock. Each
  // button has a group of its own, so pressing one does not release another, and allow_all_up lets
  // a second click release it.
  return {.name = name,
          .kind = ui::ItemKind::SpeedButton,
          .left = 56,
          .top = top,
          .width = 25,
          .height = 25,
          .font = kLevelFont,
          .caption = "0",
          .group_index = group,
          .allow_all_up = true,
          .tab_order = tab_order};
}

// Stage k's indicator stands at top 142 + 32 * (k - 1).
constexpr ui::ItemSpec Indicator(std::string_view name, int stage) {
  // Stages count from 1: stage 1 gives top 142 and stage 8 gives 142 + 32 * 7 = 366.
  return {.name = name,
          .kind = ui::ItemKind::StaticText,
          .left = 304,
          .top = 142 + 32 * (stage - 1),
          .font = kLevelFont,
          .caption = "0",
          .border = ui::TStaticBorderStyle::sbsSunken,
          .alignment = ui::TAlignment::taCenter};
}

// Both frames share top and height, so the narrow one, from x = 160 to 224, reads as the middle
// column of the wide one, with the input letters to its left and the stage letters to its right.
constexpr ui::ItemSpec Frame(std::string_view name, int left, int width) {
  return {.name = name,
          .kind = ui::ItemKind::Shape,
          .left = left,
          .top = 120,
          .width = width,
          .height = 289,
          .pen_width = 2,
          .brush_color = ui::clBtnFace};
}

// A line stub: 33 x 2 with a 1 px black pen shows as a solid bar.
constexpr ui::ItemSpec Stub(std::string_view name, int left, int top) {
  // The 33 px width makes a stub meet the wide frame: from 88 it ends on x = 120, the frame's left
  // edge, and from 264 it starts on the frame's last column (120 + 145 - 1).
  return {.name = name,
          .kind = ui::ItemKind::Shape,
          .left = left,
          .top = top,
          .width = 33,
          .height = 2};
}

constexpr ui::ItemSpec Letter(std::string_view name, std::string_view caption, int left, int top,
                              const ui::FontSpec& font = kLetterArial) {
  return {.name = name,
          .kind = ui::ItemKind::Label,
          .left = left,
          .top = top,
          .font = font,
          .caption = caption};
}

// The array's size is deduced, so an entry can be added without a count to update.
inline constexpr std::array kItems = {
    Button("J", 148, 3, 0),
    Button("SpeedButton1", 197, 1, 1),
    Button("K", 245, 2, 2),
    Indicator("Q1", 1),
    Indicator("Q2", 2),
    Indicator("Q3", 3),
    Indicator("Q4", 4),
    Indicator("Q5", 5),
    Indicator("Q6", 6),
    Indicator("Q7", 7),
    Indicator("Q8", 8),
    Frame("Shape1", 120, 145),
    Frame("Shape2", 160, 65),
    Stub("Shape7", 88, 160),   // D in
    Stub("Shape8", 88, 208),   // C in
    Stub("Shape9", 88, 256),   // R in
    Stub("Shape3", 264, 152),  // Q1 out
    Stub("Shape5", 264, 184),
    Stub("Shape6", 264, 216),
    Stub("Shape4", 264, 248),
    Stub("Shape10", 264, 280),
    Stub("Shape11", 264, 312),
    Stub("Shape12", 264, 344),
    Stub("Shape13", 264, 376),  // Q8 out
    Letter("J1", "D", 136, 152),
    Letter("Label1", "C", 136, 200, kLetterSans),
    Letter("K1", "R", 136, 248, kLetterSans),
    Letter("Label9", "RG", 184, 152),
    Letter("Q01", "Q1", 232, 144),
    Letter("Label2", "Q2", 232, 176),
    Letter("Label3", "Q3", 232, 208),
    Letter("Label4", "Q4", 232, 240),
    Letter("Label5", "Q5", 232, 272),
    Letter("Label6", "Q6", 232, 304),
    Letter("Label7", "Q7", 232, 336),
    Letter("Label8", "Q8", 232, 368),
};

// The register's eleven controls.
inline constexpr auto kJ = ui::HandleTo<ui::TSpeedButton>(kItems, "J");
inline constexpr auto kSpeedButton1 = ui::HandleTo<ui::TSpeedButton>(kItems, "SpeedButton1");
inline constexpr auto kK = ui::HandleTo<ui::TSpeedButton>(kItems, "K");
inline constexpr auto kQ1 = ui::HandleTo<ui::TStaticText>(kItems, "Q1");
inline constexpr auto kQ2 = ui::HandleTo<ui::TStaticText>(kItems, "Q2");
inline constexpr auto kQ3 = ui::HandleTo<ui::TStaticText>(kItems, "Q3");
inline constexpr auto kQ4 = ui::HandleTo<ui::TStaticText>(kItems, "Q4");
inline constexpr auto kQ5 = ui::HandleTo<ui::TStaticText>(kItems, "Q5");
inline constexpr auto kQ6 = ui::HandleTo<ui::TStaticText>(kItems, "Q6");
inline constexpr auto kQ7 = ui::HandleTo<ui::TStaticText>(kItems, "Q7");
// The end of the shift: Raschet overwrites this stage first, so its old level is dropped.
inline constexpr auto kQ8 = ui::HandleTo<ui::TStaticText>(kItems, "Q8");

}  // namespace panel
