// The main menu: items with captions and click handlers, and the menu bar
// that draws them above the client area and opens their popups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/component.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/font_engine.h"

namespace ui {

class TForm;

class TMenuItem;

// A list of menu items, as a main menu and every item with a popup hold.
class TMenuItems {
 public:
  TMenuItem& Add(std::string name, std::string caption);
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
  // Finds an item by name at any depth below this one.
  TMenuItem* Find(const std::string& name);

 private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TMenuItem : public TComponent, public TMenuItems {
 public:
  TMenuItem(std::string name, std::string caption)
      : TComponent(std::move(name)), Caption(std::move(caption)) {}
  std::string Caption;
  TNotifyEvent OnClick;
};

class TMainMenu : public TComponent, public TMenuItems {
 public:
  TMainMenu(TForm& parent, std::string name);
};

// Layout, painting and mouse handling of a form's menu bar and its one open
// popup.  All coordinates are surface coordinates in design pixels.
class MenuBar {
 public:
  static constexpr int kHeight = 20;

  MenuBar(TMainMenu& menu, FontEngine& fonts, int width);

  void SetWidth(int width) { width_ = width; }
  bool PopupOpen() const { return open_ >= 0; }
  // The area the bar and any open popup cover.
  TRect BarRect() const { return {0, 0, width_, kHeight}; }
  TRect PopupRect() const;
  TRect TopItemRect(std::size_t index) const;
  TRect PopupItemRect(std::size_t index) const;

  // Returns true when the menu took the event.  Areas to repaint are added
  // to `damage`; a chosen item is returned through `chosen`.
  bool MouseDown(TPoint p, std::vector<TRect>& damage);
  bool MouseMove(TPoint p, std::vector<TRect>& damage);
  bool MouseUp(TPoint p, std::vector<TRect>& damage, TMenuItem** chosen);
  bool KeyDown(Key key, std::vector<TRect>& damage);

  void PaintBar(Canvas& canvas);
  void PaintPopup(Canvas& canvas);

 private:
  void Open(int index, std::vector<TRect>& damage);
  void CloseMenu(std::vector<TRect>& damage);
  int TopItemAt(TPoint p) const;
  int PopupItemAt(TPoint p) const;

  TMainMenu& menu_;
  FontEngine& fonts_;
  TFont font_;
  int width_;
  int open_ = -1;          // open top item, or -1
  int hot_ = -1;           // highlighted popup item, or -1
  bool tracking_ = false;  // the button that opened the popup is still down
};

}  // namespace ui
