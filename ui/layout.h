// A window's items as data: one record per item, created in table order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ui/color.h"
#include "ui/control.h"
#include "ui/font.h"
#include "ui/static_text.h"

namespace ui {

class TForm;

enum class ItemKind { Shape, Label, SpeedButton, StaticText, Image };

struct FontSpec {
  const char* name = "MS Sans Serif";
  int height = 11;
  bool bold = false;
  bool italic = false;
  int charset = DEFAULT_CHARSET;
  TColor color = clWindowText;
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
  // Static texts.
  TStaticBorderStyle border = TStaticBorderStyle::sbsNone;
  TAlignment alignment = TAlignment::taLeftJustify;
  TAlign align = TAlign::alNone;
  TColor color = clBtnFace;
  // Pictures.
  bool center = false;
  std::span<const std::uint8_t> (*picture)() = nullptr;
};

TFont MakeFont(const FontSpec& spec);
// Creates one item on the form from its record.
TControl& CreateItem(TForm& form, const ItemSpec& spec);

}  // namespace ui
