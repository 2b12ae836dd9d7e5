/*
 * Holds a tree of menu items and runs the bar that shows it: layout, painting, mouse and keyboard.
 * The state is open_, the title whose popup shows, hot_, the highlighted row in it, and selected_,
 * a title marked from the keyboard without a popup; -1 stands for none. The input handlers change
 * these through Open, CloseMenu, Select, Deselect and SetHot, which also invalidate the areas
 * concerned. Rectangles are worked out from the captions at each call, so painting and hit tests
 * agree.
 */
#include "ui/menu.h"

#include <algorithm>
#include <utility>

#include "ui/form.h"
#include "ui/menu_letters.h"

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

// Looks through an item's descendants before its next sibling, so the first match in that order
// wins if a name repeats. Null means no match.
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
  const std::string before = std::exchange(caption_, std::move(caption));
  form.InvalidateMenu(menu_);
  form.NotifyCaptionChanged(*this, before);
}

MenuBar::MenuBar(TForm& parent, TMainMenu& menu) : TControl(parent, "MenuBar"), menu_(menu) {
  font_.Name = "MS Sans Serif";
  font_.Height = 11;
  font_.Color = clMenuText;
}

// Titles lie side by side, so the place of one depends on the widths of those before it. Captions
// 30 and 40 wide give spans 0 to 42 and 42 to 94, counted from Left(). An index past the end gives
// an empty rectangle.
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
  return open_ < 0 ? TRect{} : PopupRectOf(static_cast<std::size_t>(open_));
}

// Takes any title, open or not, because ClickPath asks about popups that are still closed. A
// widest caption of 70 gives 18 + 70 + 24 = 112 pixels, and three rows give 3 * 18 + 2 * 3 = 60.
// The popup's top is the title's bottom edge, so no gap lies between them.
TRect MenuBar::PopupRectOf(std::size_t index) const {
  if (index >= menu_.Items().size()) return {};
  const TMenuItem& top = *menu_.Items()[index];
  int width = kPopupMinWidth;
  for (const auto& item : top.Items()) {
    width = std::max(width,
                     kPopupTextLeft + Parent().Fonts().TextExtent(font_, item->Caption()).cx + 24);
  }
  const TRect anchor = TopItemRect(index);
  const int height = static_cast<int>(top.Items().size()) * kPopupItemHeight + 2 * kPopupBorder;
  return TRect::FromSize(anchor.left, Top() + kHeight - 1, width, height);
}

TRect MenuBar::PopupItemRect(std::size_t index) const {
  return open_ < 0 ? TRect{} : PopupItemRectOf(static_cast<std::size_t>(open_), index);
}

TRect MenuBar::PopupItemRectOf(std::size_t menu, std::size_t index) const {
  const TRect popup = PopupRectOf(menu);
  const int top = popup.top + kPopupBorder + static_cast<int>(index) * kPopupItemHeight;
  return {popup.left + kPopupBorder, top, popup.right - kPopupBorder, top + kPopupItemHeight};
}

// The popup hangs outside the bar's own bounds, so an open menu needs both areas repainted.
TRect MenuBar::PaintRect() const {
  return open_ < 0 ? BoundsRect() : BoundsRect().Union(PopupRect());
}

// Gives the clicks that reach an item from the present state: its title, then its row. The title
// is left out when its popup is already open, since a click there would close it. The path is
// empty for an item that is neither a title nor directly in a title's popup.
std::vector<TPoint> MenuBar::ClickPath(const TMenuItem& item) const {
  const auto centre = [](const TRect& r) {
    return TPoint{r.left + r.Width() / 2, r.top + r.Height() / 2};
  };
  const auto& tops = menu_.Items();
  for (std::size_t i = 0; i < tops.size(); ++i) {
    if (tops[i].get() == &item) return {centre(TopItemRect(i))};
    const auto& items = tops[i]->Items();
    for (std::size_t j = 0; j < items.size(); ++j) {
      if (items[j].get() != &item) continue;
      std::vector<TPoint> path;
      if (open_ != static_cast<int>(i)) path.push_back(centre(TopItemRect(i)));
      path.push_back(centre(PopupItemRectOf(i, j)));
      return path;
    }
  }
  return {};
}

void MenuBar::NotifyOpenChanged(int index) {
  if (index >= 0) Parent().NotifyStateChanged(*menu_.Items()[static_cast<std::size_t>(index)]);
}

int MenuBar::TopItemAt(TPoint p) const {
  // Tested first, so a title that runs past the bar's edge does not answer out there.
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

// The capture is held while a popup is open, so that a press outside the bar still reaches
// MouseDown, which dismisses the menu.
void MenuBar::SyncCapture() {
  if (open_ >= 0) {
    Parent().SetCapture(this);
  } else {
    Parent().ReleaseCapture(this);
  }
}

// The old popup is closed while open_ still names it, so its area is invalidated and its closing
// reported before the new one opens.
void MenuBar::Open(int index) {
  if (open_ >= 0) CloseMenu();
  Deselect();
  open_ = index;
  hot_ = -1;
  InvalidateAll();
  SyncCapture();
  NotifyOpenChanged(open_);
}

void MenuBar::OpenFromKeyboard(int index) {
  Open(index);
  if (PopupItemCount() > 0) SetHot(0);
}

// Drops a selected title even when no popup is open; KeyUp and FocusLost rely on this. The area is
// invalidated before open_ is cleared, because PaintRect then shrinks to the bar.
void MenuBar::CloseMenu() {
  Deselect();
  if (open_ < 0) return;
  InvalidateAll();
  const int closed = open_;
  open_ = -1;
  hot_ = -1;
  tracking_ = false;
  SyncCapture();
  NotifyOpenChanged(closed);
}

// The innermost place wins: the highlighted row, then the open title, then the selected title.
const TMenuItem* MenuBar::KeyboardItem() const {
  const auto& titles = menu_.Items();
  if (open_ >= 0) {
    const auto& items = titles[static_cast<std::size_t>(open_)]->Items();
    if (hot_ >= 0) return items[static_cast<std::size_t>(hot_)].get();
    return titles[static_cast<std::size_t>(open_)].get();
  }
  if (selected_ >= 0) return titles[static_cast<std::size_t>(selected_)].get();
  return nullptr;
}

void MenuBar::Select(int index) {
  if (index == selected_) return;
  Deselect();
  selected_ = index;
  Parent().InvalidateRect(TopItemRect(static_cast<std::size_t>(selected_)));
}

void MenuBar::Deselect() {
  if (selected_ < 0) return;
  Parent().InvalidateRect(TopItemRect(static_cast<std::size_t>(selected_)));
  selected_ = -1;
}

// Repaints just the row that loses the highlight and the one that gains it; -1 clears it.
void MenuBar::SetHot(int index) {
  if (index == hot_) return;
  if (hot_ >= 0) Parent().InvalidateRect(PopupItemRect(static_cast<std::size_t>(hot_)));
  hot_ = index;
  if (hot_ >= 0) Parent().InvalidateRect(PopupItemRect(static_cast<std::size_t>(hot_)));
}

void MenuBar::Choose(int item) {
  TMenuItem& chosen =
      *menu_.Items()[static_cast<std::size_t>(open_)]->Items()[static_cast<std::size_t>(item)];
  // The item was looked up first because closing resets open_. The handler runs last, with the
  // menu already closed.
  CloseMenu();
  if (chosen.OnClick) chosen.OnClick(&chosen);
}

int MenuBar::PopupItemCount() const {
  if (open_ < 0) return 0;
  return static_cast<int>(menu_.Items()[static_cast<std::size_t>(open_)]->Items().size());
}

int MenuBar::TitleFor(char32_t letter) const {
  for (std::size_t i = 0; i < menu_.Items().size(); ++i) {
    if (CaptionAnswersTo(menu_.Items()[i]->Caption(), letter)) return static_cast<int>(i);
  }
  return -1;
}

void MenuBar::MouseDown(MouseButton /*button*/, TPoint p, int /*clicks*/) {
  const int top = TopItemAt(p);
  if (top >= 0) {
    if (top == open_) {
      CloseMenu();
    } else {
      Open(top);
      // Set after Open, which clears the flag when it closes another popup.
      tracking_ = true;
    }
    return;
  }
  if (open_ < 0) return;  // the bar's empty part
  if (PopupRect().Contains(p)) {
    tracking_ = true;
    // Highlights the row under the press at once, without waiting for the mouse to move.
    MouseMove(p);
    return;
  }
  CloseMenu();  // a click elsewhere only dismisses the menu
}

void MenuBar::MouseMove(TPoint p) {
  if (open_ < 0) return;
  const int top = TopItemAt(p);
  if (top >= 0 && top != open_) {
    // Open resets tracking_ through CloseMenu. A drag from title to title must keep it, or letting
    // go off the menu would no longer close it.
    const bool was_tracking = tracking_;
    Open(top);
    tracking_ = was_tracking;
    return;
  }
  SetHot(PopupItemAt(p));
}

// A release on a row chooses it, whether the press began there or on the title. A release on the
// title leaves the popup open, so a plain click opens the menu.
void MenuBar::MouseUp(MouseButton /*button*/, TPoint p) {
  if (open_ < 0) return;
  const int item = PopupItemAt(p);
  if (item >= 0) {
    Choose(item);
    return;
  }
  if (TopItemAt(p) < 0 && !PopupRect().Contains(p) && tracking_) {
    CloseMenu();  // dragged off the menu and let go
    return;
  }
  tracking_ = false;
  SyncCapture();  // a left release ended the capture; the open popup keeps it
}

void MenuBar::KeyDown(const InputEvent& key) {
  if (key.key == Key::Alt) {
    if (!alt_down_) alt_alone_ = true;  // held Alt repeats: still the same press
    alt_down_ = true;
    return;
  }
  // Another key spoils the lone Alt, so releasing Alt after Alt and a letter does not close the
  // popup just opened.
  alt_alone_ = false;
  // A press in progress on another control finishes first: opening the
  // menu now would take its capture from under it.
  if (Parent().Capture() != nullptr && Parent().Capture() != this) return;
  if (open_ >= 0) {
    PopupKey(key);
    return;
  }
  const KeyModifiers& mods = key.modifiers;
  if (key.key == Key::F10 && !mods.Any()) {
    if (selected_ < 0) {
      Select(0);
    } else {
      Deselect();
    }
    return;
  }
  // Alt and a title's letter, or the letter alone while a title is selected;
  // Ctrl with Alt is AltGr's typing, not a menu key.
  const bool menu_letter = mods.alt ? !mods.ctrl : (selected_ >= 0 && !mods.Any());
  if (key.key == Key::Character && menu_letter) {
    const int title = TitleFor(key.character);
    // A letter that no title answers to changes nothing; a selected title stays selected.
    if (title >= 0) OpenFromKeyboard(title);
    return;
  }
  if (selected_ < 0) return;
  switch (key.key) {
    case Key::Escape:
      Deselect();
      break;
    case Key::Down:
    case Key::Up:
    case Key::Enter:
      OpenFromKeyboard(selected_);
      break;
    default:
      break;
  }
}

void MenuBar::PopupKey(const InputEvent& key) {
  const int count = PopupItemCount();
  switch (key.key) {
    case Key::Escape:
    case Key::F10:
      CloseMenu();
      break;
    case Key::Down:
      // Wraps round: of three rows, row 2 leads to (2 + 1) % 3 = 0. The test of count keeps an
      // empty popup from a division by zero.
      if (count > 0) SetHot(hot_ < 0 ? 0 : (hot_ + 1) % count);
      break;
    case Key::Up:
      // No highlight and row 0 both lead to the last row.
      if (count > 0) SetHot(hot_ <= 0 ? count - 1 : hot_ - 1);
      break;
    case Key::Enter:
      if (hot_ >= 0) Choose(hot_);
      break;
    default:
      break;
  }
}

void MenuBar::KeyUp(const InputEvent& key) {
  if (key.key != Key::Alt) return;
  // Read before the flags are cleared. An Alt whose press was not seen here, or was forgotten in
  // FocusLost, does not count.
  const bool alone = alt_down_ && alt_alone_;
  alt_down_ = false;
  alt_alone_ = false;
  if (!alone || (Parent().Capture() != nullptr && Parent().Capture() != this)) return;
  // A lone Alt enters the menu, or leaves it.
  if (open_ >= 0 || selected_ >= 0) {
    CloseMenu();
  } else if (!menu_.Items().empty()) {
    Select(0);
  }
}

// A mouse press while Alt is held means that Alt was not pressed alone, so its release leaves the
// menu as it is.
void MenuBar::NoteMousePress() {
  alt_alone_ = false;
  Deselect();
}

void MenuBar::FocusLost() {
  // Alt may be let go while the focus is elsewhere, so its press is forgotten here.
  alt_down_ = false;
  alt_alone_ = false;
  CloseMenu();
}

void MenuBar::Paint(Canvas& canvas) {
  canvas.FillRect(BoundsRect(), clMenu);
  for (std::size_t i = 0; i < menu_.Items().size(); ++i) {
    const TRect r = TopItemRect(i);
    const bool open = static_cast<int>(i) == open_;
    if (open) canvas.DrawEdge(r, Edge::SunkenOuter);
    if (static_cast<int>(i) == selected_) canvas.DrawEdge(r, Edge::RaisedOuter);
    // The open title's caption moves one pixel right and down, to look pressed in with its sunken
    // edge.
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
    // A fresh copy for each row, so the highlight colour does not carry over to the rows below.
    TFont font = font_;
    if (static_cast<int>(i) == hot_) {
      canvas.FillRect(r, clHighlight);
      font.Color = clHighlightText;
    }
    canvas.DrawText(r.left + kPopupTextLeft, r.top + 2, items[i]->Caption(), font, r);
  }
}

}  // namespace ui
