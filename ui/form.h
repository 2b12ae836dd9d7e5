// A form: the window's client area, the owner of every control, the place
// where mouse input is routed and invalid areas are repainted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/accessibility/change_listener.h"
#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/fonts/font_engine.h"
#include "ui/menu.h"

namespace ui {

enum class TFormBorderStyle { bsSizeable, bsSingle };

struct TBorderIcons {
  bool biSystemMenu = true;
  bool biMinimize = true;
  bool biMaximize = true;
  friend bool operator==(const TBorderIcons&, const TBorderIcons&) = default;
};

class TForm : public TComponent {
 public:
  TForm(FontEngine& fonts, std::string name);
  ~TForm() override;

  // The frame's settings: what the window asks of the desktop when shown.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  TPoint Position() const { return position_; }  // designed top-left on the screen
  void SetPosition(TPoint position);
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle style);
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons icons);
  // The client area's colour, under every control.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // The font for items that set none of their own.
  const TFont& Font() const { return font_; }
  void SetFont(TFont font);

  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }
  void SetClientSize(int width, int height);

  // The menu bar, drawn above the client area by the window itself.
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  int MenuBarHeight() const;
  const MenuBar* Bar() const { return menu_bar_.get(); }
  // The whole window surface in design pixels: menu bar and client area.
  TSize SurfaceSize() const { return {client_width_, client_height_ + MenuBarHeight()}; }

  // Creates a child in creation order; the form owns it.
  template <class T, class... Args>
  T& Create(std::string name, Args&&... args) {
    auto child = std::make_unique<T>(*this, std::move(name), std::forward<Args>(args)...);
    T& ref = *child;
    Adopt(std::move(child));
    return ref;
  }
  TComponent* FindComponent(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }

  FontEngine& Fonts() const { return fonts_; }

  // Invalid areas in client coordinates (the menu bar lies above, at
  // negative y), painted before the next input.
  void InvalidateRect(TRect client);
  void InvalidateAll();
  // The menu bar and its open popup, when `menu` is the form's menu.
  void InvalidateMenu(const TMainMenu& menu);
  bool HasInvalid() const { return !invalid_.empty(); }

  // Paints everything invalid; returns the device rectangles it changed.
  std::vector<TRect> PaintInvalid(Canvas& canvas);

  // Routes one input event (device coordinates of the surface).
  void HandleEvent(const InputEvent& event, double scale);

  // The one control that gets every mouse event until it lets go: the
  // control a left press began on, until the release (or, where the
  // release never came, the next left press), or the menu bar while its
  // popup is open.
  TControl* Capture() const { return capture_; }
  void SetCapture(TControl* control) { capture_ = control; }
  void ReleaseCapture(const TControl* control);

  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }

  // Where the desktop last reported the window's surface: its top-left on
  // the screen, in device pixels.
  TPoint ScreenOrigin() const { return screen_origin_; }
  // The window has the keyboard focus.
  bool Active() const { return active_; }

  // The keyboard focus, among the controls that have a Tab order: the first
  // of them from the start.  Tab and Shift+Tab move it along that order and
  // through the menu bar (its first title selected, as F10 does) after the
  // last; Space or Enter on the focused control is a mouse click on it,
  // dispatched as the mouse's.  The mouse never moves the focus.
  TControl* Focused() const {
    if (focused_ != nullptr) return focused_;
    return tab_order_.empty() ? nullptr : tab_order_.front();
  }
  // The focus is drawn only once the keyboard has moved or used it, as
  // desktops hide focus cues until then: a mouse user sees none.
  bool FocusCueShown() const { return focus_cue_shown_; }
  // The control that draws the focus rectangle now: the focused one, once
  // the cue shows, unless the menu has the keyboard.
  const TControl* FocusCueOwner() const;
  // What has the keyboard focus now, as assistive technology is told: the
  // menu's highlighted item, or its open or selected title, else the
  // focused control; nullptr while the window is inactive.
  const TComponent* FocusOwner() const;
  // A control's place in the Tab order changed (TControl::SetTabOrder).
  void TabOrderChanged();

  // Where the mouse reports a client point: the middle of its design pixel,
  // in device pixels of the surface.
  TPoint DevicePoint(TPoint client, double scale) const;

  // Where a click on `target` (a control or a menu item of this form)
  // lands, in client coordinates: one point per press and release, in
  // order (a popup's item needs its menu opened first).  Empty for anything
  // the form does not show.
  std::vector<TPoint> ClickPath(const TComponent& target) const;

  // The one observer of visible changes, or nullptr.  Set it while no event
  // is being handled.
  void SetChangeListener(ChangeListener* listener) {
    listener_ = listener;
    told_focus_ = FocusOwner();
  }
  void NotifyCaptionChanged(const TComponent& component, const std::string& before) {
    if (listener_ != nullptr) listener_->CaptionChanged(component, before);
  }
  void NotifyStateChanged(const TComponent& component) {
    if (listener_ != nullptr) listener_->StateChanged(component);
  }

  // Re-applies alignment after the client size or a control's size changed.
  void Realign(TControl& control);

 private:
  void Adopt(std::unique_ptr<TComponent> component);
  void HandleInput(const InputEvent& event, double scale);
  // Tab, Shift+Tab, Space and Enter while the menu is not the keyboard's:
  // true when the key was the focus's.
  bool FocusKey(const InputEvent& key, double scale);
  void MoveFocus(bool forward);
  // Tells the listener where the focus went, if it moved.
  void FollowFocus();
  TControl* ControlAt(TPoint client) const;
  // A release at a client point: to the capture, else what is there.
  void Release(MouseButton button, TPoint client);
  void PaintArea(Canvas& canvas, TRect surface_area);

  FontEngine& fonts_;
  std::string caption_;
  TPoint position_;
  TFormBorderStyle border_style_ = TFormBorderStyle::bsSizeable;
  TBorderIcons border_icons_;
  TColor color_ = clBtnFace;
  TFont font_;
  int client_width_ = 0;
  int client_height_ = 0;
  TMainMenu* menu_ = nullptr;
  std::unique_ptr<MenuBar> menu_bar_;
  std::vector<std::unique_ptr<TComponent>> components_;
  std::vector<TControl*> graphic_;   // painted first, in creation order
  std::vector<TControl*> windowed_;  // painted above, in creation order
  TControl* capture_ = nullptr;
  bool left_held_ = false;            // a left press has had no release yet
  std::vector<TRect> invalid_;        // surface coordinates (design)
  std::vector<TRect> background_[2];  // where the form's colour shows, while painting
  bool closed_ = false;
  TPoint screen_origin_;
  bool active_ = false;
  ChangeListener* listener_ = nullptr;
  TControl* focused_ = nullptr;       // nullptr: the first of the Tab order
  std::vector<TControl*> tab_order_;  // the controls with a Tab order, in it
  bool focus_cue_shown_ = false;
  const TComponent* told_focus_ = nullptr;  // the focus owner the listener last heard of
};

}  // namespace ui
