// A form: the window's client area, the owner of every control, the place
// where mouse input is routed and invalid areas are repainted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/font_engine.h"
#include "ui/menu.h"

namespace ui {

enum class TFormBorderStyle { bsSizeable, bsSingle };

struct TBorderIcons {
  bool biSystemMenu = true;
  bool biMinimize = true;
  bool biMaximize = true;
};

class TForm : public TComponent {
 public:
  TForm(FontEngine& fonts, std::string name);
  ~TForm() override;

  std::string Caption;
  TPoint Position;  // designed top-left on the screen
  TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
  TBorderIcons BorderIcons;
  TColor Color = clBtnFace;
  TFont Font;

  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }
  void SetClientSize(int width, int height);

  // The menu bar, drawn above the client area by the window itself.
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  int MenuBarHeight() const;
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

  // Invalid areas, in client coordinates, painted before the next input.
  void InvalidateRect(TRect client);
  void InvalidateAll();
  bool HasInvalid() const { return !invalid_.empty(); }

  // Paints everything invalid; returns the device rectangles it changed.
  std::vector<TRect> PaintInvalid(Canvas& canvas);

  // Routes one input event (device coordinates of the surface).
  void HandleEvent(const InputEvent& event, double scale);

  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }

  // Re-applies alignment after the client size or a control's size changed.
  void Realign(TControl& control);

 private:
  void Adopt(std::unique_ptr<TComponent> component);
  TControl* ControlAt(TPoint client) const;
  void PaintArea(Canvas& canvas, TRect surface_area);

  FontEngine& fonts_;
  int client_width_ = 0;
  int client_height_ = 0;
  TMainMenu* menu_ = nullptr;
  std::unique_ptr<MenuBar> menu_bar_;
  std::vector<std::unique_ptr<TComponent>> components_;
  std::vector<TControl*> graphic_;   // painted first, in creation order
  std::vector<TControl*> windowed_;  // painted above, in creation order
  TControl* capture_ = nullptr;
  std::vector<TRect> invalid_;  // surface coordinates (design)
  bool closed_ = false;
};

}  // namespace ui
