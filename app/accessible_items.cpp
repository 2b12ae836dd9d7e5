/*
 * Turns the constant list of records into what the accessible tree gets for a form. Each record's
 * name is looked up among the form's components, and its kind decides what is added: the caption,
 * the register's stages or the worksheet as a text table. The items point at the form's own
 * controls, so the form has to be built first and outlive them.
 */
#include "app/accessible_items.h"

#include <string>

#include "sheet/worksheet_rows.h"
#include "ui/image.h"

namespace app {
namespace {

// The worksheet's cells where the picture shows them in its box: the
// sheet's own rows for D, C and R, the Q columns empty as printed.
ui::AccessibleTable WorksheetTable(const ui::TImage& image) {
  const ui::TRect box = image.BoundsRect();
  const ui::TRect picture =
      ui::PictureRect(ui::TRect{0, 0, box.Width(), box.Height()}, image.Center(),
                      {sheet::kWorksheetWidth, sheet::kWorksheetHeight});
  ui::AccessibleTable table;
  table.header.assign(std::begin(sheet::kWorksheetHeader), std::end(sheet::kWorksheetHeader));
  const int rows = static_cast<int>(sheet::kWorksheetRows.size());
  // One more row of places than there are data rows: places[0] is the header's, and the data in
  // rows[n] lies at places[n + 1].
  for (int r = 0; r <= rows; ++r) {
    auto& places = table.places.emplace_back();
    for (int c = 0; c < sheet::kWorksheetColumns; ++c) {
      places.push_back(sheet::WorksheetCell(r, c).Offset(picture.left, picture.top));
    }
  }
  for (const sheet::WorksheetRow& row : sheet::kWorksheetRows) {
    auto& cells = table.rows.emplace_back(sheet::kWorksheetColumns);
    cells[0] = std::to_string(row.d);
    cells[1] = std::to_string(row.c);
    cells[2] = std::to_string(row.r);
  }
  return table;
}

}  // namespace

std::vector<ui::AccessibleItem> AccessibleItems(const TForm1& form) {
  const std::vector<const ui::TComponent*> stages = {form.Q1, form.Q2, form.Q3, form.Q4,
                                                     form.Q5, form.Q6, form.Q7, form.Q8};
  std::vector<ui::AccessibleItem> items;
  for (const AccessibleRecord& r : kAccessibleRecords) {
    ui::AccessibleItem& item =
        items.emplace_back(ui::AccessibleItem{form.FindComponent(std::string(r.record->name)),
                                              std::string(r.name), std::string(r.description)});
    switch (r.told) {
      case Told::Plain:
        break;
      case Told::InputAndStages:
        item.readout_label = "Q1–Q8";
        item.readout = stages;
        // An input gets its level after its name as well as the stages, so this case must stay
        // directly above Level.
        [[fallthrough]];
      case Told::Level:
        item.name_with_caption = true;
        break;
      case Told::Worksheet:
        // A component that is not an image simply gets no table.
        if (auto* image = dynamic_cast<const ui::TImage*>(item.component)) {
          item.table = WorksheetTable(*image);
        }
        break;
    }
  }
  return items;
}

}  // namespace app
