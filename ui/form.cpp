#include "ui/form.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {
namespace {

// What is left of `areas` outside `hole`, as rectangles that do not
// overlap, into `left`.
void Subtract(const std::vector<TRect>& areas, const TRect& hole, std::vector<TRect>& left) {
  left.clear();
  for (const TRect& a : areas) {
    const TRect cut = a.Intersection(hole);
    if (cut.Empty()) {
      left.push_back(a);
      continue;
    }
    // The bands above and below the hole, then the pieces beside it.
    const TRect pieces[] = {{a.left, a.top, a.right, cut.top},
                            {a.left, cut.bottom, a.right, a.bottom},
                            {a.left, cut.top, cut.left, cut.bottom},
                            {cut.right, cut.top, a.right, cut.bottom}};
    for (const TRect& p : pieces) {
      if (!p.Empty()) left.push_back(p);
    }
  }
}

}  // namespace

TForm::TForm(FontEngine& fonts, std::string name) : TComponent(std::move(name)), fonts_(fonts) {}

TForm::~TForm() = default;

// The frame's settings are the desktop's to draw: nothing on the surface
// changes with them.
void TForm::SetCaption(std::string caption) {
  if (caption == caption_) return;
  const std::string before = std::exchange(caption_, std::move(caption));
  NotifyCaptionChanged(*this, before);
}

void TForm::SetPosition(TPoint position) {
  position_ = position;
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  border_style_ = style;
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  border_icons_ = icons;
}

void TForm::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  InvalidateAll();  // the background, and every label filled with it
}

void TForm::SetFont(TFont font) {
  // Every item sets its own font when it is made; later ones take this.
  font_ = std::move(font);
}

void TForm::SetClientSize(int width, int height) {
  if (width == client_width_ && height == client_height_) return;
  client_width_ = width;
  client_height_ = height;
  if (menu_bar_) menu_bar_->SetBounds(0, -MenuBar::kHeight, width, MenuBar::kHeight);
  for (TControl* c : graphic_) Realign(*c);
  for (TControl* c : windowed_) Realign(*c);
  InvalidateAll();
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  if (menu_bar_ && capture_ == menu_bar_.get()) capture_ = nullptr;
  menu_ = menu;
  menu_bar_.reset();
  if (menu != nullptr) {
    menu_bar_ = std::make_unique<MenuBar>(*this, *menu);
    menu_bar_->SetBounds(0, -MenuBar::kHeight, client_width_, MenuBar::kHeight);
  }
  InvalidateAll();  // the client area moves with the bar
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

const TComponent* TForm::FocusOwner() const {
  if (!active_) return nullptr;
  if (menu_bar_) {
    if (const TMenuItem* item = menu_bar_->KeyboardItem()) return item;
  }
  return Focused();
}

void TForm::TabOrderChanged() {
  tab_order_.clear();
  for (const auto& c : components_) {
    auto* control = dynamic_cast<TControl*>(c.get());
    if (control != nullptr && control->TabOrder() >= 0) tab_order_.push_back(control);
  }
  std::stable_sort(tab_order_.begin(), tab_order_.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  if (focused_ != nullptr && focused_->TabOrder() < 0) focused_ = nullptr;
}

const TControl* TForm::FocusCueOwner() const {
  if (!focus_cue_shown_ || (menu_bar_ && menu_bar_->KeyboardItem() != nullptr)) return nullptr;
  return Focused();
}

void TForm::MoveFocus(bool forward) {
  // The Tab order, with the menu bar's place after its last control.
  std::vector<TControl*> order = tab_order_;
  const bool in_menu = menu_bar_ && menu_bar_->Selected() >= 0;
  if (menu_bar_ && !menu_bar_->Menu().Items().empty()) order.push_back(menu_bar_.get());
  if (order.empty()) return;
  TControl* from = in_menu ? menu_bar_.get() : Focused();
  auto it = std::find(order.begin(), order.end(), from);
  std::size_t at =
      it == order.end() ? order.size() - 1 : static_cast<std::size_t>(it - order.begin());
  at = forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
  if (order[at] == menu_bar_.get()) {
    menu_bar_->SelectFirst();
    return;
  }
  if (in_menu) menu_bar_->CloseMenu();
  focused_ = order[at];
}

bool TForm::FocusKey(const InputEvent& key, double scale) {
  if (key.key != Key::Tab && key.key != Key::Space && key.key != Key::Enter) return false;
  const KeyModifiers& mods = key.modifiers;
  if (mods.alt || mods.ctrl || mods.super) return false;
  // A press in progress finishes first, as it does for the menu's keys.
  if (capture_ != nullptr || left_held_) return false;
  if (menu_bar_ && menu_bar_->PopupOpen()) return false;
  if (key.key == Key::Tab) {
    focus_cue_shown_ = true;
    MoveFocus(!mods.shift);
    return true;
  }
  TControl* focused = Focused();
  if (mods.shift || (menu_bar_ && menu_bar_->Selected() >= 0) || focused == nullptr) return false;
  focus_cue_shown_ = true;
  for (const TPoint p : ClickPath(*focused)) {
    InputEvent mouse;
    const TPoint device = DevicePoint(p, scale);
    mouse.x = device.x;
    mouse.y = device.y;
    mouse.kind = InputEvent::Kind::MouseDown;
    HandleInput(mouse, scale);
    mouse.kind = InputEvent::Kind::MouseUp;
    HandleInput(mouse, scale);
  }
  return true;
}

void TForm::FollowFocus() {
  if (listener_ == nullptr) return;
  const TComponent* now = FocusOwner();
  if (now == told_focus_) return;
  const TComponent* before = std::exchange(told_focus_, now);
  if (before != nullptr) listener_->FocusChanged(*before);
  if (now != nullptr) listener_->FocusChanged(*now);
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

void TForm::ReleaseCapture(const TControl* control) {
  if (capture_ == control) capture_ = nullptr;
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

void TForm::InvalidateMenu(const TMainMenu& menu) {
  if (menu_bar_ && menu_ == &menu) InvalidateRect(menu_bar_->PaintRect());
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
  canvas.BeginPaint(canvas.DeviceClip());
  // Everything paints in client coordinates; the menu bar lies above them.
  const int bar = MenuBarHeight();
  const TRect client_area = area.Offset(0, -bar);
  canvas.SetOrigin({0, bar});
  // The form's colour only where no opaque control paints over it: each
  // pixel filled once, which counts in a scaled window.
  // (Two lists kept between paints, so a small repaint allocates nothing.)
  std::vector<TRect>& background = background_[0];
  background.assign(1, client_area.Intersection({0, 0, client_width_, client_height_}));
  for (const auto* controls : {&graphic_, &windowed_}) {
    for (const TControl* c : *controls) {
      if (background.empty()) break;
      if (!c->BoundsRect().Intersects(client_area)) continue;
      const TRect covered = c->OpaqueRect();
      if (covered.Intersects(client_area)) {
        Subtract(background, covered, background_[1]);
        background.swap(background_[1]);
      }
    }
  }
  for (const TRect& r : background) canvas.FillRect(r, color_);
  for (TControl* c : graphic_) {
    if (c->PaintRect().Intersects(client_area)) c->Paint(canvas);
  }
  for (TControl* c : windowed_) {
    if (c->PaintRect().Intersects(client_area)) c->Paint(canvas);
  }
  // The bar and its popup lie above everything.
  if (menu_bar_ && menu_bar_->PaintRect().Intersects(client_area)) menu_bar_->Paint(canvas);
  canvas.EndPaint();
}

TControl* TForm::ControlAt(TPoint client) const {
  if (menu_bar_ && menu_bar_->BoundsRect().Contains(client)) return menu_bar_.get();
  if (!TRect{0, 0, client_width_, client_height_}.Contains(client)) return nullptr;
  for (auto it = windowed_.rbegin(); it != windowed_.rend(); ++it) {
    if ((*it)->BoundsRect().Contains(client)) return *it;
  }
  for (auto it = graphic_.rbegin(); it != graphic_.rend(); ++it) {
    if ((*it)->BoundsRect().Contains(client)) return *it;
  }
  return nullptr;
}

TPoint TForm::DevicePoint(TPoint client, double scale) const {
  return {static_cast<int>(std::floor((client.x + 0.5) * scale)),
          static_cast<int>(std::floor((client.y + MenuBarHeight() + 0.5) * scale))};
}

std::vector<TPoint> TForm::ClickPath(const TComponent& target) const {
  if (auto* item = dynamic_cast<const TMenuItem*>(&target)) {
    return menu_bar_ ? menu_bar_->ClickPath(*item) : std::vector<TPoint>{};
  }
  for (const auto& c : components_) {
    if (c.get() != &target) continue;
    const auto* control = dynamic_cast<const TControl*>(&target);
    if (control == nullptr) return {};
    const TRect r = control->BoundsRect();
    return {{r.left + r.Width() / 2, r.top + r.Height() / 2}};
  }
  return {};
}

void TForm::HandleEvent(const InputEvent& event, double scale) {
  const TControl* cue = FocusCueOwner();
  HandleInput(event, scale);
  if (const TControl* now = FocusCueOwner(); now != cue) {
    for (const TControl* c : {cue, now}) {
      if (c != nullptr) InvalidateRect(c->BoundsRect());
    }
  }
  FollowFocus();
}

void TForm::HandleInput(const InputEvent& event, double scale) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::Close:
      Close();
      return;
    case Kind::Expose:    // the application sends its frame again
    case Kind::Rescaled:  // and paints it anew at the new scale
      return;
    case Kind::KeyDown:
      if (FocusKey(event, scale)) return;
      if (menu_bar_) menu_bar_->KeyDown(event);
      return;
    case Kind::KeyUp:
      if (menu_bar_) menu_bar_->KeyUp(event);
      return;
    case Kind::Moved:
      screen_origin_ = {event.x, event.y};
      return;
    case Kind::Activate:
    case Kind::Deactivate: {
      const bool active = event.kind == Kind::Activate;
      // Menus close when the keyboard goes elsewhere, as desktops close them.
      if (!active && menu_bar_) menu_bar_->FocusLost();
      if (active == active_) return;
      active_ = active;
      NotifyStateChanged(*this);
      return;
    }
    case Kind::Invoke:
      return;  // the application turns it into clicks
    default:
      break;
  }

  // Device pixels of the surface to design pixels of the client area, by
  // the rounding painting uses.
  const TPoint q{DesignUnitAt(event.x, scale), DesignUnitAt(event.y, scale) - MenuBarHeight()};
  const bool left = event.button == MouseButton::Left;
  switch (event.kind) {
    case Kind::MouseDown: {
      // A left press while the last one has had no release: that one was
      // let go where the window hears nothing.  It ends as a release
      // outside the window (above its corner) does, and this press begins
      // afresh.
      if (left && left_held_) Release(MouseButton::Left, {-1, -MenuBarHeight() - 1});
      if (left) left_held_ = true;
      if (menu_bar_) menu_bar_->NoteMousePress();
      TControl* target = capture_ != nullptr ? capture_ : ControlAt(q);
      if (target == nullptr) return;
      if (capture_ == nullptr && left && target->CapturesPress()) capture_ = target;
      target->MouseDown(event.button, q, event.clicks);
      break;
    }
    case Kind::MouseMove:
      if (capture_ != nullptr) capture_->MouseMove(q);
      break;
    case Kind::MouseUp:
      Release(event.button, q);
      break;
    default:
      break;
  }
}

void TForm::Release(MouseButton button, TPoint client) {
  TControl* target = capture_ != nullptr ? capture_ : ControlAt(client);
  if (button == MouseButton::Left) {
    left_held_ = false;
    capture_ = nullptr;  // the press's capture ends with its release
  }
  if (target != nullptr) target->MouseUp(button, client);
}

}  // namespace ui
