/*
 * Turns constant records into live controls: ApplyFormSpec sets up the window itself, and
 * CreateItem makes one control from one record, chosen by its kind. Items calls CreateItem for
 * each entry of its order, keeps the addresses, and Get casts them back by the record's kind. Each
 * case must therefore create the class that KindOf pairs with that kind.
 */
#include "ui/layout.h"

#include "ui/image.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/shape.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

namespace ui {
namespace {

// Recurses into each item's own list, so popups may nest. A leaf has count 0, which ends the
// recursion before its null items pointer is read.
void AddMenuItems(TMenuItems& parent, const MenuItemSpec* items, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    TMenuItem& item = parent.Add(std::string(items[i].name), std::string(items[i].caption));
    AddMenuItems(item, items[i].items, items[i].count);
  }
}

}  // namespace

TFont MakeFont(const FontSpec& spec) {
  TFont font;
  font.Name = spec.name;
  font.Height = spec.height;
  font.Bold = spec.bold;
  font.Italic = spec.italic;
  font.Charset = spec.charset;
  font.Color = spec.color;
  return font;
}

void ApplyFormSpec(TForm& form, const FormSpec& spec) {
  form.SetCaption(std::string(spec.caption));
  form.SetPosition(spec.position);
  form.SetBorderStyle(spec.border_style);
  form.SetBorderIcons(spec.border_icons);
  form.SetColor(spec.color);
  form.SetFont(MakeFont(spec.font));
  form.SetClientSize(spec.client_width, spec.client_height);
}

TComponent& CreateItem(TForm& form, const ItemSpec& spec) {
  const std::string name(spec.name);
  switch (spec.kind) {
    case ItemKind::Shape: {
      auto& shape = form.Create<TShape>(name);
      shape.SetPen({spec.pen_color, spec.pen_width});
      shape.SetBrush({spec.brush_color});
      shape.SetBounds(spec.left, spec.top, spec.width, spec.height);
      return shape;
    }
    case ItemKind::Label: {
      auto& label = form.Create<TLabel>(name);
      label.SetBounds(spec.left, spec.top, spec.width, spec.height);
      label.SetFont(MakeFont(spec.font));
      label.SetCaption(std::string(spec.caption));
      return label;
    }
    case ItemKind::SpeedButton: {
      auto& button = form.Create<TSpeedButton>(name);
      button.SetBounds(spec.left, spec.top, spec.width, spec.height);
      button.SetGroupIndex(spec.group_index);
      button.SetAllowAllUp(spec.allow_all_up);
      button.SetTabOrder(spec.tab_order);
      button.SetFont(MakeFont(spec.font));
      button.SetCaption(std::string(spec.caption));
      return button;
    }
    case ItemKind::StaticText: {
      auto& text = form.Create<TStaticText>(name);
      text.SetBounds(spec.left, spec.top, spec.width, spec.height);
      text.SetBorderStyle(spec.border);
      text.SetAlignment(spec.alignment);
      text.SetColor(spec.color);
      // A record with either size left at 0 asks for a box fitted to its caption: 80 by 0 turns
      // this on, 80 by 17 turns it off.
      text.SetAutoSize(spec.width == 0 || spec.height == 0);
      text.SetFont(MakeFont(spec.font));
      text.SetCaption(std::string(spec.caption));
      text.SetAlign(spec.align);
      return text;
    }
    case ItemKind::Image: {
      auto& image = form.Create<TImage>(name);
      image.SetBounds(spec.left, spec.top, spec.width, spec.height);
      image.SetCenter(spec.center);
      // The image keeps only the span, not a copy, so the bytes must outlive it. Without a picture
      // the image is still created and paints nothing.
      if (spec.picture != nullptr) image.Picture().LoadJpeg(spec.picture());
      return image;
    }
    case ItemKind::MainMenu: {
      auto& menu = form.Create<TMainMenu>(name);
      AddMenuItems(menu, spec.menu.data(), spec.menu.size());
      // Attached once filled, so the form receives a menu that already has its items.
      form.SetMenu(&menu);
      return menu;
    }
  }
  return form.Create<TShape>(name);  // not reached: every kind is handled above
}

}  // namespace ui
