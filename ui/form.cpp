#include "ui/form.h"

#include <cmath>

namespace ui {

TForm::TForm(FontEngine& fonts, std::string name) : TComponent(std::move(name)), fonts_(fonts) {}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
  client_width_ = width;
  client_height_ = height;
  if (menu_bar_) menu_bar_->SetWidth(width);
  for (TControl* c : graphic_) Realign(*c);
  for (TControl* c : windowed_) Realign(*c);
  InvalidateAll();
}

void TForm::SetMenu(TMainMenu* menu) {
  menu_ = menu;
  menu_bar_ = menu ? std::make_unique<MenuBar>(*menu, fonts_, client_width_) : nullptr;
  InvalidateAll();
}

int TForm::MenuBarHeight() const {
  return menu_bar_ ? MenuBar::kHeight : 0;
}

void TForm::Adopt(std::unique_ptr<TComponent> component) {
  if (auto* control = dynamic_cast<TControl*>(component.get())) {
    (control->Windowed() ? windowed_ : graphic_).push_back(control);
  }
  components_.push_back(std::move(component));
}

TComponent* TForm::FindComponent(const std::string& name) const {
  for (const auto& c : components_) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

void TForm::Realign(TControl& control) {
  if (control.Align() == TAlign::alBottom) {
    control.SetBounds(0, client_height_ - control.Height(), client_width_, control.Height());
  }
}

void TForm::InvalidateRect(TRect client) {
  const TSize surface = SurfaceSize();
  const TRect r = client.Offset(0, MenuBarHeight()).Intersection({0, 0, surface.cx, surface.cy});
  if (r.Empty()) return;
  // Merge with an overlapping area, so each pixel is painted once.
  TRect merged = r;
  for (auto it = invalid_.begin(); it != invalid_.end();) {
    if (it->Intersects(merged)) {
      merged = merged.Union(*it);
      it = invalid_.erase(it);
      it = invalid_.begin();  // the union may now touch an earlier one
    } else {
      ++it;
    }
  }
  invalid_.push_back(merged);
}

void TForm::InvalidateAll() {
  invalid_.clear();
  const TSize surface = SurfaceSize();
  invalid_.push_back({0, 0, surface.cx, surface.cy});
}

std::vector<TRect> TForm::PaintInvalid(Canvas& canvas) {
  std::vector<TRect> painted;
  std::vector<TRect> areas;
  areas.swap(invalid_);
  for (const TRect& area : areas) {
    PaintArea(canvas, area);
    painted.push_back(canvas.DeviceClip());
  }
  canvas.SetOrigin({0, 0});
  canvas.SetDeviceClip({0, 0, canvas.Width(), canvas.Height()});
  return painted;
}

void TForm::PaintArea(Canvas& canvas, TRect area) {
  canvas.SetOrigin({0, 0});
  canvas.SetDeviceClip(canvas.ToDevice(area));
  const int bar = MenuBarHeight();
  if (menu_bar_ && area.Intersects(menu_bar_->BarRect())) menu_bar_->PaintBar(canvas);

  const TRect client_area = area.Offset(0, -bar);
  canvas.SetOrigin({0, bar});
  canvas.FillRect({0, 0, client_width_, client_height_}, Color);
  for (TControl* c : graphic_) {
    if (c->BoundsRect().Intersects(client_area)) c->Paint(canvas);
  }
  for (TControl* c : windowed_) {
    if (c->BoundsRect().Intersects(client_area)) c->Paint(canvas);
  }
  if (menu_bar_ && menu_bar_->PopupOpen() && area.Intersects(menu_bar_->PopupRect())) {
    canvas.SetOrigin({0, 0});
    menu_bar_->PaintPopup(canvas);
  }
}

TControl* TForm::ControlAt(TPoint client) const {
  if (!TRect{0, 0, client_width_, client_height_}.Contains(client)) return nullptr;
  for (auto it = windowed_.rbegin(); it != windowed_.rend(); ++it) {
    if ((*it)->BoundsRect().Contains(client)) return *it;
  }
  for (auto it = graphic_.rbegin(); it != graphic_.rend(); ++it) {
    if ((*it)->BoundsRect().Contains(client)) return *it;
  }
  return nullptr;
}

void TForm::HandleEvent(const InputEvent& event, double scale) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::Close:
      Close();
      return;
    case Kind::Expose:
      InvalidateAll();
      return;
    case Kind::KeyDown: {
      std::vector<TRect> damage;
      if (menu_bar_) menu_bar_->KeyDown(event.key, damage);
      for (const TRect& r : damage) InvalidateRect(r.Offset(0, -MenuBarHeight()));
      return;
    }
    default:
      break;
  }

  const TPoint p{static_cast<int>(std::floor(event.x / scale)),
                 static_cast<int>(std::floor(event.y / scale))};
  const TPoint q{p.x, p.y - MenuBarHeight()};

  // The menu sees the mouse first: its bar, and anything while a popup is open.
  if (menu_bar_ && capture_ == nullptr) {
    std::vector<TRect> damage;
    TMenuItem* chosen = nullptr;
    bool taken = false;
    if (event.kind == Kind::MouseDown) {
      taken = menu_bar_->MouseDown(p, damage);
    } else if (event.kind == Kind::MouseMove) {
      taken = menu_bar_->MouseMove(p, damage);
    } else {
      taken = menu_bar_->MouseUp(p, damage, &chosen);
    }
    for (const TRect& r : damage) InvalidateRect(r.Offset(0, -MenuBarHeight()));
    if (chosen != nullptr && chosen->OnClick) chosen->OnClick(chosen);
    if (taken) return;
  }

  switch (event.kind) {
    case Kind::MouseDown:
      if (capture_ != nullptr) {
        capture_->MouseDown(event.button, q, event.clicks);
      } else if (TControl* target = ControlAt(q)) {
        if (event.button == MouseButton::Left) capture_ = target;
        target->MouseDown(event.button, q, event.clicks);
      }
      break;
    case Kind::MouseMove:
      if (capture_ != nullptr) capture_->MouseMove(q);
      break;
    case Kind::MouseUp:
      if (capture_ != nullptr) {
        TControl* target = capture_;
        if (event.button == MouseButton::Left) capture_ = nullptr;
        target->MouseUp(event.button, q);
      } else if (TControl* target = ControlAt(q)) {
        target->MouseUp(event.button, q);
      }
      break;
    default:
      break;
  }
}

}  // namespace ui
