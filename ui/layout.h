// A window's items as data: one record per item, and the compile-time tools
// that join records into a creation order and hand out typed controls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "ui/color.h"
#include "ui/control.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/static_text.h"

namespace ui {

class TShape;
class TLabel;
class TSpeedButton;
class TImage;
class TMainMenu;

enum class ItemKind { Shape, Label, SpeedButton, StaticText, Image, MainMenu };

struct FontSpec {
  const char* name = "MS Sans Serif";
  int height = 11;
  bool bold = false;
  bool italic = false;
  int charset = DEFAULT_CHARSET;
  TColor color = clWindowText;
};

// A menu item and the items of its popup.
struct MenuItemSpec {
  std::string_view name;
  std::string_view caption;
  const MenuItemSpec* items = nullptr;
  std::size_t count = 0;
};

struct ItemSpec {
  std::string_view name;
  ItemKind kind = ItemKind::Shape;
  int left = 0;
  int top = 0;
  int width = 0;  // texts that fit their caption leave width and height 0
  int height = 0;
  FontSpec font;
  std::string_view caption;
  // Shapes.
  TColor pen_color = clBlack;
  int pen_width = 1;
  TColor brush_color = clWhite;
  // Speed buttons.
  int group_index = 0;
  bool allow_all_up = false;
  int tab_order = -1;  // the place in the keyboard's Tab order, -1 for none
  // Static texts.
  TStaticBorderStyle border = TStaticBorderStyle::sbsNone;
  TAlignment alignment = TAlignment::taLeftJustify;
  TAlign align = TAlign::alNone;
  TColor color = clBtnFace;
  // Pictures.
  bool center = false;
  std::span<const std::uint8_t> (*picture)() = nullptr;
  // Main menus: the top items of the bar.
  std::span<const MenuItemSpec> menu;
};

// The middle of an item's box: where a click on it lands.
constexpr TPoint CentreOf(const ItemSpec& spec) {
  return {spec.left + spec.width / 2, spec.top + spec.height / 2};
}

// The window's own settings.
struct FormSpec {
  std::string_view caption;
  TPoint position;
  TFormBorderStyle border_style = TFormBorderStyle::bsSizeable;
  TBorderIcons border_icons;
  TColor color = clBtnFace;
  FontSpec font;
  int client_width = 0;
  int client_height = 0;
};

template <class T>
consteval ItemKind KindOf() {
  if constexpr (std::is_same_v<T, TShape>) return ItemKind::Shape;
  if constexpr (std::is_same_v<T, TLabel>) return ItemKind::Label;
  if constexpr (std::is_same_v<T, TSpeedButton>) return ItemKind::SpeedButton;
  if constexpr (std::is_same_v<T, TStaticText>) return ItemKind::StaticText;
  if constexpr (std::is_same_v<T, TImage>) return ItemKind::Image;
  if constexpr (std::is_same_v<T, TMainMenu>) return ItemKind::MainMenu;
}

// A typed handle to a record: the record's table and place in it, and the
// type T of the control that the record makes.  (The table's address, not
// the record's: only whole variables may stand as template arguments.)
template <class T, std::size_t N>
struct Handle {
  using Control = T;
  const std::array<ItemSpec, N>* table = nullptr;
  std::size_t index = 0;
  constexpr const ItemSpec& Spec() const { return (*table)[index]; }
  constexpr const ItemSpec* operator->() const { return &Spec(); }
};

// The handle to the record of that name in `table`; in a constant
// expression a missing or doubled name, or a record that makes another kind
// of control, stops the build.
template <class T, std::size_t N>
consteval Handle<T, N> HandleTo(const std::array<ItemSpec, N>& table, std::string_view name) {
  std::size_t found = N;
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].name != name) continue;
    if (found != N) throw "two records of this name";
    found = i;
  }
  if (found == N) throw "no record of this name";
  if (table[found].kind != KindOf<T>()) throw "the record makes another kind of control";
  return {&table, found};
}

template <std::size_t N>
using CreationOrder = std::array<const ItemSpec*, N>;

// The creation order of a window whose records live in several tables: the
// names in order, each resolved to its record.  Every record of every table
// takes exactly one place, or the build stops.
template <std::size_t N, std::size_t... M>
consteval CreationOrder<N> OrderOf(const std::array<std::string_view, N>& names,
                                   const std::array<ItemSpec, M>&... tables) {
  if ((M + ... + 0) != N) throw "the order and the tables differ in their number of records";
  CreationOrder<N> order{};
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (names[j] == names[i]) throw "a record placed twice";
    }
    // Counted rather than compared with null: a sanitizer build's GCC does
    // not fold pointer tests in constant expressions.
    int found = 0;
    auto look_in = [&](const auto& table) {
      for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k].name != names[i]) continue;
        ++found;
        order[i] = &table[k];
      }
    };
    (look_in(tables), ...);
    if (found == 0) throw "no record of this name";
    if (found > 1) throw "two records of this name";
  }
  return order;
}

// The place of a record in a creation order; in a constant expression a
// record without a place stops the build.  Records are known by their names,
// which OrderOf keeps unique in a window (and a sanitizer build's GCC does
// not compare addresses of different tables in constant expressions).
template <std::size_t N>
consteval std::size_t IndexOf(const CreationOrder<N>& order, const ItemSpec& spec) {
  for (std::size_t i = 0; i < N; ++i) {
    if (order[i]->name == spec.name && order[i]->kind == spec.kind) return i;
  }
  throw "the record has no place in the creation order";
}

TFont MakeFont(const FontSpec& spec);
// Applies a window's settings to its form.
void ApplyFormSpec(TForm& form, const FormSpec& spec);
// Creates one item on the form from its record.
TComponent& CreateItem(TForm& form, const ItemSpec& spec);

// A window's items, created on its form from their records in the order
// `Order`, and reached through typed handles; a handle whose record has no
// place in the order stops the build.
template <const auto& Order>
class Items {
  static constexpr std::size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(Order)>>;

 public:
  explicit Items(TForm& form) {
    for (std::size_t i = 0; i < N; ++i) created_[i] = &CreateItem(form, *Order[i]);
  }
  template <Handle handle>
  typename decltype(handle)::Control& Get() const {
    constexpr std::size_t index = IndexOf(Order, handle.Spec());
    return static_cast<typename decltype(handle)::Control&>(*created_[index]);
  }

 private:
  std::array<TComponent*, N> created_{};
};

}  // namespace ui
