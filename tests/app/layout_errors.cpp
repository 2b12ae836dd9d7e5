// Faults in a window's description that must stop the build; compiled by
// layout_errors_test.sh once cleanly and once for each fault (-DFAULT_...).
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/shape.h"

namespace {

// Shape1 leaves its kind at the default while Label1 names its own, which gives FAULT_KIND a label
// to ask for as a TShape.
inline constexpr std::array kItems = {
    ui::ItemSpec{.name = "Shape1"},
    ui::ItemSpec{.name = "Label1", .kind = ui::ItemKind::Label},
};
inline constexpr std::array kOther = {ui::ItemSpec{.name = "Shape2"}};

#if defined(FAULT_TYPO)
// kOrder is constexpr, so a name that matches no item has to be rejected while compiling rather
// than at run time.
inline constexpr auto kOrder = ui::OrderOf<2>({"Shape1", "Lable1"}, kItems);
#elif defined(FAULT_TWICE)
inline constexpr auto kOrder = ui::OrderOf<2>({"Shape1", "Shape1"}, kItems);
#elif defined(FAULT_UNPLACED)
inline constexpr auto kOrder = ui::OrderOf<1>({"Shape1"}, kItems);
#else
inline constexpr auto kOrder = ui::OrderOf<2>({"Label1", "Shape1"}, kItems);
#endif

#if defined(FAULT_KIND)
inline constexpr auto kLabel = ui::HandleTo<ui::TShape>(kItems, "Label1");
#elif defined(FAULT_NAME)
inline constexpr auto kLabel = ui::HandleTo<ui::TLabel>(kItems, "Label2");
#else
inline constexpr auto kLabel = ui::HandleTo<ui::TLabel>(kItems, "Label1");
#endif

}  // namespace

// Naming kOrder and kLabel here makes the clean build instantiate Get as well.
ui::TLabel& BindLabel(const ui::Items<kOrder>& items) {
  return items.Get<kLabel>();
}

#if defined(FAULT_NOT_IN_ORDER)
// The handle itself is well formed, since kOther does hold Shape2, but kOrder was made from
// kItems.
ui::TShape& BindOther(const ui::Items<kOrder>& items) {
  return items.Get<ui::HandleTo<ui::TShape>(kOther, "Shape2")>();
}
#endif
