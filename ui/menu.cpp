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
  items_.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
  return *items_.back();
}

TMenuItem* TMenuItems::Find(const std::string& name) {
  for (auto& item : items_) {
    if (item->Name() == name) return item.get();
    if (TMenuItem* sub = item->Find(name)) return sub;
  }
  return nullptr;
}

TMainMenu::TMainMenu(TForm& /*parent*/, std::string name) : TComponent(std::move(name)) {}

MenuBar::MenuBar(TMainMenu& menu, FontEngine& fonts, int width)
    : menu_(menu), fonts_(fonts), width_(width) {
  font_.Name = "MS Sans Serif";
  font_.Height = 11;
  font_.Color = clMenuText;
}

TRect MenuBar::TopItemRect(std::size_t index) const {
  int x = 0;
  for (std::size_t i = 0; i < menu_.Items().size(); ++i) {
    const int w = fonts_.TextExtent(font_, menu_.Items()[i]->Caption).cx + 2 * kTopPadding;
    if (i == index) return {x, 1, x + w, kHeight - 1};
    x += w;
  }
  return {};
}

TRect MenuBar::PopupRect() const {
  if (open_ < 0) return {};
  const TMenuItem& top = *menu_.Items()[static_cast<std::size_t>(open_)];
  int width = kPopupMinWidth;
  for (const auto& item : top.Items()) {
    width = std::max(width, kPopupTextLeft + fonts_.TextExtent(font_, item->Caption).cx + 24);
  }
  const TRect anchor = TopItemRect(static_cast<std::size_t>(open_));
  const int height = static_cast<int>(top.Items().size()) * kPopupItemHeight + 2 * kPopupBorder;
  return TRect::FromSize(anchor.left, kHeight - 1, width, height);
}

TRect MenuBar::PopupItemRect(std::size_t index) const {
  const TRect popup = PopupRect();
  const int top = popup.top + kPopupBorder + static_cast<int>(index) * kPopupItemHeight;
  return {popup.left + kPopupBorder, top, popup.right - kPopupBorder, top + kPopupItemHeight};
}

int MenuBar::TopItemAt(TPoint p) const {
  if (!BarRect().Contains(p)) return -1;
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

void MenuBar::Open(int index, std::vector<TRect>& damage) {
  if (open_ >= 0) CloseMenu(damage);
  open_ = index;
  hot_ = -1;
  damage.push_back(BarRect());
  damage.push_back(PopupRect());
}

void MenuBar::CloseMenu(std::vector<TRect>& damage) {
  if (open_ < 0) return;
  damage.push_back(BarRect());
  damage.push_back(PopupRect());
  open_ = -1;
  hot_ = -1;
  tracking_ = false;
}

bool MenuBar::MouseDown(TPoint p, std::vector<TRect>& damage) {
  const int top = TopItemAt(p);
  if (top >= 0) {
    if (top == open_) {
      CloseMenu(damage);
    } else {
      Open(top, damage);
      tracking_ = true;
    }
    return true;
  }
  if (open_ >= 0) {
    if (PopupRect().Contains(p)) {
      tracking_ = true;
      return MouseMove(p, damage);
    }
    CloseMenu(damage);  // a click elsewhere only dismisses the menu
    return true;
  }
  return BarRect().Contains(p);
}

bool MenuBar::MouseMove(TPoint p, std::vector<TRect>& damage) {
  if (open_ < 0) return false;
  const int top = TopItemAt(p);
  if (top >= 0 && top != open_) {
    const bool was_tracking = tracking_;
    Open(top, damage);
    tracking_ = was_tracking;
    return true;
  }
  const int hot = PopupItemAt(p);
  if (hot != hot_) {
    if (hot_ >= 0) damage.push_back(PopupItemRect(static_cast<std::size_t>(hot_)));
    hot_ = hot;
    if (hot_ >= 0) damage.push_back(PopupItemRect(static_cast<std::size_t>(hot_)));
  }
  return true;
}

bool MenuBar::MouseUp(TPoint p, std::vector<TRect>& damage, TMenuItem** chosen) {
  if (open_ < 0) return BarRect().Contains(p);
  const int item = PopupItemAt(p);
  if (item >= 0) {
    *chosen = menu_.Items()[static_cast<std::size_t>(open_)]
                  ->Items()[static_cast<std::size_t>(item)]
                  .get();
    CloseMenu(damage);
    return true;
  }
  if (TopItemAt(p) < 0 && !PopupRect().Contains(p) && tracking_) {
    CloseMenu(damage);  // dragged off the menu and let go
    return true;
  }
  tracking_ = false;
  return true;
}

bool MenuBar::KeyDown(Key key, std::vector<TRect>& damage) {
  if (key == Key::Escape && open_ >= 0) {
    CloseMenu(damage);
    return true;
  }
  return false;
}

void MenuBar::PaintBar(Canvas& canvas) {
  canvas.FillRect(BarRect(), clMenu);
  for (std::size_t i = 0; i < menu_.Items().size(); ++i) {
    const TRect r = TopItemRect(i);
    const bool open = static_cast<int>(i) == open_;
    if (open) canvas.DrawEdge(r, Edge::SunkenOuter);
    const int shift = open ? 1 : 0;
    canvas.DrawText(r.left + kTopPadding + shift, r.top + 2 + shift, menu_.Items()[i]->Caption,
                    font_, r);
  }
}

void MenuBar::PaintPopup(Canvas& canvas) {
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
    canvas.DrawText(r.left + kPopupTextLeft, r.top + 2, items[i]->Caption, font, r);
  }
}

}  // namespace ui
