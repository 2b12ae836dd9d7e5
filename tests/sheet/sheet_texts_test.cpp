// The lab sheet's texts: captions byte for byte, their boxes against the
// layout they were designed in, and their colours on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sheet/publisher.h"
#include "tests/support/lab_window.h"
#include "ui/static_text.h"

namespace {

using testing_support::LabWindow;

// Checks the sheet's texts against one table of expected values at three depths: the properties
// each control holds, the box it occupies, and the pixels that reach the client area. Each test
// builds its own LabWindow, so no state passes between tests, and finds its controls by name
// through TextOf. Geometry is in client pixels of a 792 by 546 sheet, and right and bottom edges
// are exclusive in the pixel loops.
struct SheetText {
  const char* name;
  int left, top, width, height;  // as designed with the original fonts
  int em;
  ui::TColor color;
  const char* caption;
};

// Row order matters: tests pick rows 0, 1, 5, 9 and 10 by index for their special checks, so a row
// inserted above those shifts them onto the wrong text.
const SheetText kTexts[] = {
    {"StaticText5", 288, 0, 214, 23, 16, ui::clNavy, "Лабораторная работа № 8"},
    {"StaticText1", 224, 20, 375, 23, 16, ui::clPurple, "Исследование работы сдвигающего регистра"},
    {"StaticText2", 8, 48, 327, 19, 12, ui::clBlue,
     "1. Цель работы: изучить работу сдвигающего регистра."},
    {"StaticText3", 8, 64, 655, 19, 12, ui::clBlue,
     "2. Наглядные пособия и ТСО: персональный компьютер, инструкция по выполнению работы, "
     "конспект лекций."},
    {"StaticText7", 8, 80, 578, 19, 12, ui::clBlue,
     "3. Выполнение работы: переписать описание в отчет, затем изменяя состояние входов "
     "элемента,"},
    {"StaticText4", 24, 96, 307, 19, 12, ui::clBlue,
     "получить и занести в таблицу выходные значения. "},
    {"StaticText11", 8, 415, 159, 20, 13, ui::clRed, "Контрольные вопросы:"},
    {"StaticText12", 8, 430, 191, 18, 11, ui::clBlack, "1. Назначение выводов регистра."},
    {"StaticText13", 7, 445, 412, 18, 11, ui::clBlack,
     "2. Без лишних манипуляций выполните запись числа 10101010 в регистр."},
    {"StaticText16", 8, 460, 516, 18, 11, ui::clBlack,
     "3. Сколько раз надо менять значение на входе D, чтобы в регистр записать число 10001101?"},
    {"StaticText14", 8, 475, 570, 18, 11, ui::clBlack,
     "4. Сколько тактов синхронизации нужно подать на вход \xD0\xA1, чтобы записать в регистр "
     "число 10001001?"},
    {"StaticText15", 8, 490, 519, 18, 11, ui::clBlack,
     "5. Без лишних действий сбросьте состояние регистра и запишите в регистр число 00100100."},
    {"StaticText6", 8, 505, 436, 18, 11, ui::clBlack,
     "6. В качастве какого преобразователя можно использовать данный регистр?"},
    {"StaticText17", 0, 527, 792, 19, 11, ui::clRed, sheet::kPublisherAddress},
};

const ui::TStaticText& TextOf(const LabWindow& w, const SheetText& t) {
  // The cast only lets callers pass a const window to the non-const Form(). The returned reference
  // points into that window's form, so it must not outlive w.
  const auto* text = const_cast<LabWindow&>(w).Form().Find<ui::TStaticText>(t.name);
  // Throwing fails the test with the missing control's name instead of dereferencing null.
  if (text == nullptr) throw std::runtime_error(std::string("missing ") + t.name);
  return *text;
}

TEST(SheetTexts, CaptionsFontsAndCharsetAsDesigned) {
  LabWindow w;
  for (const SheetText& t : kTexts) {
    const ui::TStaticText& text = TextOf(w, t);
    EXPECT_EQ(text.Caption(), t.caption) << t.name;
    EXPECT_EQ(text.Font().Height, t.em) << t.name;
    EXPECT_EQ(text.Font().Color, t.color) << t.name;
    EXPECT_TRUE(text.Font().Bold) << t.name;
    EXPECT_EQ(text.Font().Charset, ui::RUSSIAN_CHARSET) << t.name;
    const bool footer = std::string(t.name) == "StaticText17";
    EXPECT_EQ(text.Font().Name, footer ? "Arial Narrow" : "Arial") << t.name;
    EXPECT_EQ(text.Font().Italic, footer) << t.name;
    EXPECT_EQ(text.BorderStyle(), ui::TStaticBorderStyle::sbsNone) << t.name;
  }
  // The details a retyping would lose.
  EXPECT_EQ(TextOf(w, kTexts[5]).Caption().back(), ' ');
  EXPECT_NE(TextOf(w, kTexts[0]).Caption().find("\xE2\x84\x96"), std::string::npos);  // №
  // The bytes D0 A1 are the Cyrillic С in UTF-8, which looks just like the Latin C, so the escape
  // keeps the two apart in the source.
  EXPECT_NE(TextOf(w, kTexts[10]).Caption().find("вход \xD0\xA1,"), std::string::npos);
  EXPECT_NE(TextOf(w, kTexts[9]).Caption().find("входе D,"), std::string::npos);
}

TEST(SheetTexts, BoxesStandWhereDesignedAndFitOneLine) {
  LabWindow w;
  std::printf("%-13s %-9s %-9s\n", "text", "designed", "measured");
  for (const SheetText& t : kTexts) {
    const ui::TStaticText& text = TextOf(w, t);
    std::printf("%-13s %3d x %-3d %3d x %-3d\n", t.name, t.width, t.height, text.Width(),
                text.Height());
    EXPECT_EQ(text.Left(), t.left) << t.name;
    EXPECT_EQ(text.Top(), t.top) << t.name;
    // The width may differ by 2 percent, rounded up to a whole pixel: 214 gives 4.28, so 5 px are
    // allowed.
    EXPECT_LE(std::abs(text.Width() - t.width), std::ceil(t.width * 0.02)) << t.name;
    EXPECT_LE(std::abs(text.Height() - t.height), 1) << t.name;
    // The footer is designed to end exactly at 792, so it may come out narrower but not wider,
    // whatever the tolerance above allows.
    EXPECT_LE(text.Left() + text.Width(), 792) << t.name;
  }
}

// The text lines themselves (the box less its 2 px margins) never overlap,
// though the boxes of lines set at a 15 or 16 px pitch do, as designed.
TEST(SheetTexts, TextLinesDoNotOverlap) {
  LabWindow w;
  std::vector<std::pair<const char*, ui::TRect>> lines;
  for (const SheetText& t : kTexts) {
    // A negative Inflate shrinks the box on every side. As designed, StaticText3 covers rows 64 to
    // 83 and StaticText7 80 to 99; less 2 px they become 66 to 81 and 82 to 97, which no longer
    // meet.
    lines.emplace_back(t.name, TextOf(w, t).BoundsRect().Inflate(-ui::TStaticText::kMargin));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      EXPECT_FALSE(lines[i].second.Intersects(lines[j].second))
          << lines[i].first << " and " << lines[j].first;
    }
  }
  // The two heading boxes overlap by exactly 3 px.
  EXPECT_EQ(TextOf(w, kTexts[0]).BoundsRect().bottom - TextOf(w, kTexts[1]).Top(), 3);
}

// The match is exact, so a glyph's edge pixel blended with the background does not count as ink.
bool IsInk(ui::Pixel p, ui::TColor color) {
  return p == ui::ColorToPixel(color);
}

TEST(SheetTexts, EachColourShowsInsideItsBoxAndNotAroundIt) {
  LabWindow w;
  std::vector<ui::TRect> boxes;
  for (const auto& c : w.Form().Components()) {
    // Every control's box is gathered, not just the texts', because a neighbour may rightly show
    // the same colour.
    if (const auto* control = dynamic_cast<const ui::TControl*>(c.get())) {
      boxes.push_back(control->BoundsRect());
    }
  }
  auto inside_any = [&](int x, int y) {
    for (const ui::TRect& b : boxes) {
      if (b.Contains({x, y})) return true;
    }
    return false;
  };
  for (const SheetText& t : kTexts) {
    const ui::TRect box = TextOf(w, t).BoundsRect();
    int ink = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) ink += IsInk(w.ClientPixel(x, y), t.color);
    }
    EXPECT_GT(ink, 15) << t.name;
    // The bands around the box, where no item lies, show none of its ink.
    const ui::TRect around = box.Inflate(8).Intersection({0, 0, 792, 546});
    // The clipping keeps the scan on the sheet: StaticText5 starts at row 0, so its band starts
    // there and not at -8.
    for (int y = around.top; y < around.bottom; ++y) {
      for (int x = around.left; x < around.right; ++x) {
        if (inside_any(x, y)) continue;
        EXPECT_FALSE(IsInk(w.ClientPixel(x, y), t.color)) << t.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(SheetTexts, FooterSpansTheWidthOnItsOwnBackgroundWithTextAtTheRight) {
  LabWindow w;
  const ui::Pixel strip = ui::ColorToPixel(ui::clGradientInactiveCaption);
  // Rows 527 and 545 are the strip's first and last, and 526 lies just above it.
  for (int x : {0, 1, 100, 400, 600, 790, 791}) {
    EXPECT_EQ(w.ClientPixel(x, 527), strip) << x;
    EXPECT_EQ(w.ClientPixel(x, 545), strip) << x;
    EXPECT_NE(w.ClientPixel(x, 526), strip) << x;
  }
  // The bounds start inverted, so if no red is found right stays -1 and the check against 780
  // fails.
  int left = 792, right = -1;
  for (int y = 527; y < 546; ++y) {
    for (int x = 0; x < 792; ++x) {
      const ui::Pixel p = w.ClientPixel(x, y);
      // A range rather than an exact colour lets partly blended red pixels count towards the
      // text's extent.
      if (ui::PixelR(p) > 200 && ui::PixelG(p) < 120) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GE(right, 780);
  EXPECT_LE(right, 789);
  EXPECT_GT(left, 600);
}

}  // namespace
