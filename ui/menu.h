// The main menu: items with captions and click handlers, and the menu bar
// control that draws them above the client area and opens their popups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/component.h"
#include "ui/control.h"
#include "ui/events.h"
#include "ui/font.h"

namespace ui {

class TForm;
class TMainMenu;
class TMenuItem;

// A list of menu items, as a main menu and every item with a popup hold.
class TMenuItems {
 public:
  explicit TMenuItems(TMainMenu& menu) : menu_(menu) {}
  TMenuItem& Add(std::string name, std::string caption);
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
  // Finds an item by name at any depth below this one.
  TMenuItem* Find(const std::string& name);

 protected:
  TMainMenu& menu_;

 private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TMenuItem : public TComponent, public TMenuItems {
 public:
  TMenuItem(TMainMenu& menu, std::string name, std::string caption)
      : TComponent(std::move(name)), TMenuItems(menu), caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  TNotifyEvent OnClick;

 private:
  std::string caption_;
};

class TMainMenu : public TComponent, public TMenuItems {
 public:
  TMainMenu(TForm& parent, std::string name)
      : TComponent(std::move(name)), TMenuItems(*this), parent_(parent) {}
  TForm& Parent() const { return parent_; }

 private:
  TForm& parent_;
};

// The form's menu bar: a control in the non-client strip above the client
// area (client y from -kHeight to 0), with the one open popup below it.
// While a popup is open the bar holds the form's mouse capture, so every
// press goes to it and a press elsewhere only closes the popup.
//
// From the keyboard, as desktops work menus: F10 or a lone Alt selects the
// first title, Down, Up or Enter then opens it; Alt and a title's letter
// opens that title at once.  A popup opened so shows its first item
// highlighted; Down and Up move the highlight, Enter chooses, Escape
// closes.
class MenuBar : public TControl {
 public:
  static constexpr int kHeight = 20;

  MenuBar(TForm& parent, TMainMenu& menu);

  bool PopupOpen() const { return open_ >= 0; }
  // The open top item, or -1.
  int OpenIndex() const { return open_; }
  TRect PopupRect() const;
  TRect TopItemRect(std::size_t index) const;
  TRect PopupItemRect(std::size_t index) const;
  // Where the popup of top item `menu`, and its item `index`, are while it
  // is open (and would be while it is not).
  TRect PopupRectOf(std::size_t menu) const;
  TRect PopupItemRectOf(std::size_t menu, std::size_t index) const;
  // Where the clicks that choose `item` land: the top item, or the top
  // item (unless its popup is open) and then the item in its popup.
  std::vector<TPoint> ClickPath(const TMenuItem& item) const;
  // The bar and its open popup.
  TRect PaintRect() const override;
  // Captures the mouse only while a popup is open.
  bool CapturesPress() const override { return false; }

  void Paint(Canvas& canvas) override;
  // Any button works the menu.
  void MouseDown(MouseButton button, TPoint p, int clicks) override;
  void MouseMove(TPoint p) override;
  void MouseUp(MouseButton button, TPoint p) override;
  // Every key the window gets: the menu's keyboard interface.
  void KeyDown(const InputEvent& key);
  void KeyUp(const InputEvent& key);
  // A mouse press anywhere on the window: Alt is no longer alone, and a
  // title selected from the keyboard lets go.
  void NoteMousePress();
  // The keyboard went elsewhere: the menu closes and Alt is forgotten.
  void FocusLost();
  // The keyboard's Tab into the bar: the first title selected, as F10 does.
  void SelectFirst() {
    if (!menu_.Items().empty()) Select(0);
  }
  void CloseMenu();
  const TMainMenu& Menu() const { return menu_; }
  // The item the keyboard works on: the popup's highlighted item, else the
  // open or selected title; nullptr while the menu is not in use.
  const TMenuItem* KeyboardItem() const;
  // The title selected from the keyboard with no popup open, or -1.
  int Selected() const { return selected_; }
  int Highlighted() const { return hot_; }

 private:
  void Open(int index);
  void OpenFromKeyboard(int index);
  void Select(int index);
  void Deselect();
  void SetHot(int index);
  void Choose(int item);
  void PopupKey(const InputEvent& key);
  int TitleFor(char32_t letter) const;
  int PopupItemCount() const;
  // The capture follows the popup: held while it is open.
  void SyncCapture();
  void InvalidateAll();
  // Tells the form's listener that top item `index` opened or closed.
  void NotifyOpenChanged(int index);
  int TopItemAt(TPoint p) const;
  int PopupItemAt(TPoint p) const;

  TMainMenu& menu_;
  TFont font_;
  int open_ = -1;           // open top item, or -1
  int hot_ = -1;            // highlighted popup item, or -1
  bool tracking_ = false;   // the button that opened the popup is still down
  int selected_ = -1;       // title selected from the keyboard, no popup
  bool alt_down_ = false;   // Alt is held (its repeats are not new presses)
  bool alt_alone_ = false;  // nothing else happened since Alt went down
};

}  // namespace ui
