#include "app/accessible_items.h"

#include <string>

namespace app {

std::vector<ui::AccessibleItem> AccessibleItems(const TForm1& form) {
  std::vector<ui::AccessibleItem> items;
  for (const AccessibleRecord& r : kAccessibleRecords) {
    items.push_back({form.FindComponent(std::string(r.record->name)), std::string(r.name),
                     std::string(r.description)});
  }
  return items;
}

}  // namespace app
