// Where things are, for the storm: the register's boxes, every other
// control's box, and the menu's corner.  Read once from the window's
// layout; what a click there does is the reference model's business.
#pragma once

#include <array>
#include <vector>

#include "app/form1.h"
#include "ui/control.h"
#include "ui/geometry.h"

namespace storm {

enum class Region {
  ButtonD,
  ButtonC,
  ButtonR,
  OtherControl,  // any other control of the client area
  Nothing,       // bare form, or outside the window
  Bar,           // the menu bar away from "Файл"
  File,          // the top item "Файл"
  ExitItem,      // "Выход" in the open popup
  Unmodelled,    // inside the menu's corner but not one of its two points
};

struct StormGeometry {
  // The bar, "Файл" and its popup all lie inside this corner of the
  // surface; storm points enter it only at the two points below.
  static constexpr ui::TRect kMenuZone{0, 0, 140, 50};
  static constexpr ui::TPoint kFile{6, 10};  // inside "Файл" even when no font measures it
  static constexpr ui::TPoint kExit{40, 30};

  explicit StormGeometry(const app::TForm1& form) : bar(form.MenuBarHeight()) {
    surface = form.SurfaceSize();
    buttons = {form.J->BoundsRect(), form.SpeedButton1->BoundsRect(), form.K->BoundsRect()};
    const ui::TStaticText* q[8] = {form.Q1, form.Q2, form.Q3, form.Q4,
                                   form.Q5, form.Q6, form.Q7, form.Q8};
    for (int k = 0; k < 8; ++k) indicators[k] = q[k]->BoundsRect();
    for (const auto& c : form.Components()) {
      const auto* control = dynamic_cast<const ui::TControl*>(c.get());
      if (control == nullptr || control == form.J || control == form.SpeedButton1 ||
          control == form.K)
        continue;
      controls.push_back(control->BoundsRect());
    }
  }

  // Client box to surface box.
  ui::TRect Surface(const ui::TRect& client) const { return client.Offset(0, bar); }
  static bool InZone(ui::TPoint p) { return kMenuZone.Contains(p); }

  Region Classify(ui::TPoint p, bool menu_open) const {
    if (p == kFile) return Region::File;
    if (p == kExit && menu_open) return Region::ExitItem;
    if (InZone(p) && !(p == kExit)) return Region::Unmodelled;
    if (p.y >= 0 && p.y < bar && p.x >= 0 && p.x < surface.cx) return Region::Bar;
    const ui::TPoint q{p.x, p.y - bar};
    if (!ui::TRect{0, 0, surface.cx, surface.cy - bar}.Contains(q)) return Region::Nothing;
    for (int b = 0; b < 3; ++b) {
      if (buttons[b].Contains(q)) return static_cast<Region>(static_cast<int>(Region::ButtonD) + b);
    }
    for (const ui::TRect& r : controls) {
      if (r.Contains(q)) return Region::OtherControl;
    }
    return Region::Nothing;
  }

  int bar;
  ui::TSize surface;
  std::array<ui::TRect, 3> buttons;     // D, C, R (client)
  std::array<ui::TRect, 8> indicators;  // Q1..Q8 (client)
  std::vector<ui::TRect> controls;      // every control but the buttons (client)
};

}  // namespace storm
