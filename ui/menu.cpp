#include "ui/menu.h"

#include <algorithm>

#include "ui/form.h"

namespace ui {
namespace {

constexpr int kTopPadding = 6;  // each side of a top item's caption
constexpr int kPopupItemHeight = 18;
constexpr int kPopupTextLeft = 18;  // room for a check mark, as the platform leaves
constexpr int kPopupMinWidth = 100;
constexpr int kPopupBorder = 3;

}  // namespace

TMenuItem& TMenuItems::Add(std::string name, std::string caption) {
  items_.push_back(std::make_unique<TMenuItem>(menu_, std::move(name), std::move(caption)));
  return *items_.back();
}

TMenuItem* TMenuItems::Find(const std::string& name) {
  for (auto& item : items_) {
    if (item->Name() == name) return item.get();
    if (TMenuItem* sub = item->Find(name)) return sub;
  }
  return nullptr;
}

void TMenuItem::SetCaption(std::string caption) {
  if (caption == caption_) return;
  // The bar and an open popup may change width: repaint what they covered
  // and what they cover now.
  TForm& form = menu_.Parent();
  form.InvalidateMenu(menu_);
  caption_ = std::move(caption);
  form.InvalidateMenu(menu_);
}

MenuBar::MenuBar(TForm& parent, TMainMenu& menu) : TControl(parent, "MenuBar"), menu_(menu) {
  font_.Name = "MS Sans Serif";
  font_.Height = 11;
  font_.Color = clMenuText;
}

TRect MenuBar::TopItemRect(std::size_t index) const {
  int x = Left();
  for (std::size_t i = 0; i < menu_.Items().size(); ++i) {
    const int w =
        Parent().Fonts().TextExtent(font_, menu_.Items()[i]->Caption()).cx + 2 * kTopPadding;
    if (i == index) return {x, Top() + 1, x + w, Top() + kHeight - 1};
    x += w;
  }
  return {};
}

TRect MenuBar::PopupRect() const {
  if (open_ < 0) return {};
  const TMenuItem& top = *menu_.Items()[static_cast<std::size_t>(open_)];
  int width = kPopupMinWidth;
  for (const auto& item : top.Items()) {
    width = std::max(width,
                     kPopupTextLeft + Parent().Fonts().TextExtent(font_, item->Caption()).cx + 24);
  }
  const TRect anchor = TopItemRect(static_cast<std::size_t>(open_));
  const int height = static_cast<int>(top.Items().size()) * kPopupItemHeight + 2 * kPopupBorder;
  return TRect::FromSize(anchor.left, Top() + kHeight - 1, width, height);
}

TRect MenuBar::PopupItemRect(std::size_t index) const {
  const TRect popup = PopupRect();
  const int top = popup.top + kPopupBorder + static_cast<int>(index) * kPopupItemHeight;
  return {popup.left + kPopupBorder, top, popup.right - kPopupBorder, top + kPopupItemHeight};
}

TRect MenuBar::PaintRect() const {
  return open_ < 0 ? BoundsRect() : BoundsRect().Union(PopupRect());
}

int MenuBar::TopItemAt(TPoint p) const {
  if (!BoundsRect().Contains(p)) return -1;
  for (std::size_t i = 0; i < menu_.Items().size(); ++i) {
    if (TopItemRect(i).Contains(p)) return static_cast<int>(i);
  }
  return -1;
}

int MenuBar::PopupItemAt(TPoint p) const {
  if (open_ < 0) return -1;
  const auto& items = menu_.Items()[static_cast<std::size_t>(open_)]->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (PopupItemRect(i).Contains(p)) return static_cast<int>(i);
  }
  return -1;
}

void MenuBar::InvalidateAll() {
  Parent().InvalidateRect(PaintRect());
}

void MenuBar::SyncCapture() {
  if (open_ >= 0) {
    Parent().SetCapture(this);
  } else {
    Parent().ReleaseCapture(this);
  }
}

void MenuBar::Open(int index) {
  if (open_ >= 0) CloseMenu();
  open_ = index;
  hot_ = -1;
  InvalidateAll();
  SyncCapture();
}

void MenuBar::CloseMenu() {
  if (open_ < 0) return;
  InvalidateAll();
  open_ = -1;
  hot_ = -1;
  tracking_ = false;
  SyncCapture();
}

void MenuBar::MouseDown(MouseButton /*button*/, TPoint p, int /*clicks*/) {
  const int top = TopItemAt(p);
  if (top >= 0) {
    if (top == open_) {
      CloseMenu();
    } else {
      Open(top);
      tracking_ = true;
    }
    return;
  }
  if (open_ < 0) return;  // the bar's empty part
  if (PopupRect().Contains(p)) {
    tracking_ = true;
    MouseMove(p);
    return;
  }
  CloseMenu();  // a click elsewhere only dismisses the menu
}

void MenuBar::MouseMove(TPoint p) {
  if (open_ < 0) return;
  const int top = TopItemAt(p);
  if (top >= 0 && top != open_) {
    const bool was_tracking = tracking_;
    Open(top);
    tracking_ = was_tracking;
    return;
  }
  const int hot = PopupItemAt(p);
  if (hot == hot_) return;
  if (hot_ >= 0) Parent().InvalidateRect(PopupItemRect(static_cast<std::size_t>(hot_)));
  hot_ = hot;
  if (hot_ >= 0) Parent().InvalidateRect(PopupItemRect(static_cast<std::size_t>(hot_)));
}

void MenuBar::MouseUp(MouseButton /*button*/, TPoint p) {
  if (open_ < 0) return;
  const int item = PopupItemAt(p);
  if (item >= 0) {
    TMenuItem& chosen =
        *menu_.Items()[static_cast<std::size_t>(open_)]->Items()[static_cast<std::size_t>(item)];
    CloseMenu();
    if (chosen.OnClick) chosen.OnClick(&chosen);
    return;
  }
  if (TopItemAt(p) < 0 && !PopupRect().Contains(p) && tracking_) {
    CloseMenu();  // dragged off the menu and let go
    return;
  }
  tracking_ = false;
  SyncCapture();  // a left release ended the capture; the open popup keeps it
}

void MenuBar::KeyDown(Key key) {
  if (key == Key::Escape) CloseMenu();
}

void MenuBar::Paint(Canvas& canvas) {
  canvas.FillRect(BoundsRect(), clMenu);
  for (std::size_t i = 0; i < menu_.Items().size(); ++i) {
    const TRect r = TopItemRect(i);
    const bool open = static_cast<int>(i) == open_;
    if (open) canvas.DrawEdge(r, Edge::SunkenOuter);
    const int shift = open ? 1 : 0;
    canvas.DrawText(r.left + kTopPadding + shift, r.top + 2 + shift, menu_.Items()[i]->Caption(),
                    font_, r);
  }
  if (open_ < 0) return;
  const TRect popup = PopupRect();
  canvas.FillRect(popup, clMenu);
  canvas.DrawEdge(popup, Edge::RaisedButton);
  const auto& items = menu_.Items()[static_cast<std::size_t>(open_)]->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TRect r = PopupItemRect(i);
    TFont font = font_;
    if (static_cast<int>(i) == hot_) {
      canvas.FillRect(r, clHighlight);
      font.Color = clHighlightText;
    }
    canvas.DrawText(r.left + kPopupTextLeft, r.top + 2, items[i]->Caption(), font, r);
  }
}

}  // namespace ui
