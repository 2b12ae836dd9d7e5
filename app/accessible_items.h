// What assistive technology is told about the window's items: which of
// them it sees, in which order, under which names, and what more an item
// tells (its level, the stages, the worksheet's rows).  Everything else
// (roles, texts, states, places) the accessible tree reads from the
// controls.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "app/window_layout.h"
#include "panel/panel_items.h"
#include "sheet/sheet_items.h"
#include "ui/accessibility/accessible_tree.h"
#include "ui/layout.h"

namespace app {

// What the reader is told besides the name and the description.
enum class Told {
  Plain,
  Level,           // the name goes on with the level shown: "Q1 1"
  InputAndStages,  // that, and the description starts with Q1..Q8's levels
  Worksheet        // the picture is the worksheet's table, as text
};

struct AccessibleRecord {
  const ui::ItemSpec* record = nullptr;
  std::string_view name;  // empty: the item's caption
  std::string_view description;
  Told told = Told::Plain;
};

consteval const ui::ItemSpec* Text(std::string_view name) {
  return &ui::HandleTo<ui::TStaticText>(sheet::kItems, name).Spec();
}

// Reading order: the title and the task, the register's inputs and
// stages, the worksheet, the questions, the footer.  The symbol's shapes
// and letters are drawing only: the buttons and indicators carry the
// letters as their names.
inline constexpr std::array kAccessibleRecords = {
    AccessibleRecord{Text("StaticText5")},
    AccessibleRecord{Text("StaticText1")},
    AccessibleRecord{Text("StaticText2")},
    AccessibleRecord{Text("StaticText3")},
    AccessibleRecord{Text("StaticText7")},
    AccessibleRecord{Text("StaticText4")},
    AccessibleRecord{&panel::kJ.Spec(), "D", "Вход данных D", Told::InputAndStages},
    AccessibleRecord{&panel::kSpeedButton1.Spec(), "C",
                     "Вход синхронизации C: сдвиг при смене 0 на 1", Told::InputAndStages},
    AccessibleRecord{&panel::kK.Spec(), "R", "Вход сброса R: 1 очищает все разряды",
                     Told::InputAndStages},
    AccessibleRecord{&panel::kQ1.Spec(), "Q1", "Выход разряда 1", Told::Level},
    AccessibleRecord{&panel::kQ2.Spec(), "Q2", "Выход разряда 2", Told::Level},
    AccessibleRecord{&panel::kQ3.Spec(), "Q3", "Выход разряда 3", Told::Level},
    AccessibleRecord{&panel::kQ4.Spec(), "Q4", "Выход разряда 4", Told::Level},
    AccessibleRecord{&panel::kQ5.Spec(), "Q5", "Выход разряда 5", Told::Level},
    AccessibleRecord{&panel::kQ6.Spec(), "Q6", "Выход разряда 6", Told::Level},
    AccessibleRecord{&panel::kQ7.Spec(), "Q7", "Выход разряда 7", Told::Level},
    AccessibleRecord{&panel::kQ8.Spec(), "Q8", "Выход разряда 8", Told::Level},
    AccessibleRecord{&sheet::kImage1.Spec(), "Таблица для заполнения",
                     "Таблица работы регистра: 19 строк уровней входов D, C, R; столбцы Q1–Q8 "
                     "пусты, их заполняет студент",
                     Told::Worksheet},
    AccessibleRecord{Text("StaticText11")},
    AccessibleRecord{Text("StaticText12")},
    AccessibleRecord{Text("StaticText13")},
    AccessibleRecord{Text("StaticText16")},
    AccessibleRecord{Text("StaticText14")},
    AccessibleRecord{Text("StaticText15")},
    AccessibleRecord{Text("StaticText6")},
    AccessibleRecord{Text("StaticText17")},
    AccessibleRecord{&sheet::kImage2.Spec(), "Эмблема", "Эмблема в правом нижнем углу листа"},
};

// Every record is one the window creates.
consteval bool AllCreated() {
  for (const AccessibleRecord& r : kAccessibleRecords) (void)ui::IndexOf(kCreationOrder, *r.record);
  return true;
}
static_assert(AllCreated());

// The records resolved to the form's controls.
std::vector<ui::AccessibleItem> AccessibleItems(const TForm1& form);

}  // namespace app
