// The lab sheet's items: the assignment texts, the control questions, the
// footer strip and the two pictures; and typed handles to the pictures.
#pragma once

#include <array>

#include "assets/pictures.h"
#include "sheet/publisher.h"
#include "ui/layout.h"

namespace sheet {

// Lays out the sheet as a compile-time table: Arial and Text shorten the entries for plain lines
// of text, while the footer and the pictures, which need more fields, are spelled out in full.
// Each printed line is an item with its own fixed place, so a sentence too long for one line is
// split by hand, as the third assignment is between StaticText7 and the indented StaticText4. The
// picture handles are found by item name and so depend on the table above them.
constexpr ui::FontSpec Arial(int height, ui::TColor color) {
  return {"Arial", height, true, false, ui::RUSSIAN_CHARSET, color};
}

// The caption comes as a view, so its characters must outlive the table; string literals do.
constexpr ui::ItemSpec Text(std::string_view name, int left, int top, ui::FontSpec font,
                            std::string_view caption) {
  // Width and height are left at their defaults here, unlike the footer, which sets both.
  return {.name = name,
          .kind = ui::ItemKind::StaticText,
          .left = left,
          .top = top,
          .font = font,
          .caption = caption};
}

// Vertical places leave little slack. Image1 ends at 120 + 281 = 401, above the questions, which
// start at 415 and step by 15 to 505. Image2 ends at 485 + 41 = 526, one pixel above the footer's
// top at 527, and the footer ends at 546. A longer list of questions would run into the footer.
inline constexpr std::array kItems = {
    Text("StaticText5", 288, 0, Arial(16, ui::clNavy), "Лабораторная работа № 8"),
    Text("StaticText1", 224, 20, Arial(16, ui::clPurple),
         "Исследование работы сдвигающего регистра"),
    Text("StaticText2", 8, 48, Arial(12, ui::clBlue),
         "1. Цель работы: изучить работу сдвигающего регистра."),
    Text("StaticText3", 8, 64, Arial(12, ui::clBlue),
         "2. Наглядные пособия и ТСО: персональный компьютер, инструкция по выполнению работы, "
         "конспект лекций."),
    Text("StaticText7", 8, 80, Arial(12, ui::clBlue),
         "3. Выполнение работы: переписать описание в отчет, затем изменяя состояние входов "
         "элемента,"),
    Text("StaticText4", 24, 96, Arial(12, ui::clBlue),
         "получить и занести в таблицу выходные значения. "),
    Text("StaticText11", 8, 415, Arial(13, ui::clRed), "Контрольные вопросы:"),
    Text("StaticText12", 8, 430, Arial(11, ui::clBlack), "1. Назначение выводов регистра."),
    Text("StaticText13", 7, 445, Arial(11, ui::clBlack),
         "2. Без лишних манипуляций выполните запись числа 10101010 в регистр."),
    Text("StaticText16", 8, 460, Arial(11, ui::clBlack),
         "3. Сколько раз надо менять значение на входе D, чтобы в регистр записать число "
         "10001101?"),
    // The letter after "на вход" is the Cyrillic Es, as the sheet prints it.
    Text("StaticText14", 8, 475, Arial(11, ui::clBlack),
         "4. Сколько тактов синхронизации нужно подать на вход \u0421, чтобы записать в регистр "
         "число 10001001?"),
    Text("StaticText15", 8, 490, Arial(11, ui::clBlack),
         "5. Без лишних действий сбросьте состояние регистра и запишите в регистр число "
         "00100100."),
    Text("StaticText6", 8, 505, Arial(11, ui::clBlack),
         "6. В качастве какого преобразователя можно использовать данный регистр?"),
    // Stretched along the bottom edge, a fixed band of 19 px; the text keeps
    // to the right.
    ui::ItemSpec{.name = "StaticText17",
                 .kind = ui::ItemKind::StaticText,
                 .left = 0,
                 .top = 527,
                 .width = 792,
                 .height = 19,
                 .font = {"Arial Narrow", 11, true, true, ui::RUSSIAN_CHARSET, ui::clRed},
                 .caption = kPublisherAddress,
                 .alignment = ui::TAlignment::taRightJustify,
                 .align = ui::TAlign::alBottom,
                 .color = ui::clGradientInactiveCaption},
    ui::ItemSpec{.name = "Image1",
                 .kind = ui::ItemKind::Image,
                 .left = 400,
                 .top = 120,
                 .width = 321,
                 .height = 281,
                 .center = true,
                 .picture = assets::WorksheetJpeg},
    ui::ItemSpec{.name = "Image2",
                 .kind = ui::ItemKind::Image,
                 .left = 748,
                 .top = 485,
                 .width = 41,
                 .height = 41,
                 .picture = assets::EmblemJpeg},
};

// The worksheet is 313 x 278 in a box of 321 x 281, so centring puts it 4 px in and 1 px down.
// Cell places from WorksheetCell count from the picture's corner, not the box's, and need that
// offset added.
inline constexpr auto kImage1 = ui::HandleTo<ui::TImage>(kItems, "Image1");
inline constexpr auto kImage2 = ui::HandleTo<ui::TImage>(kItems, "Image2");

}  // namespace sheet
