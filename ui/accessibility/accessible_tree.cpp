/*
 * Builds a flat vector of nodes, linked by parent and child indices, from the application, its
 * main form, the form's menu and the listed items. The constructor fixes the structure once
 * through Add and AddCells, and an index in the vector is the handle that the queries take. Names,
 * states and rectangles are worked out on each call from the component a node points to, so the
 * form and its components must outlive the tree. Table cells have no component and carry their own
 * text and place.
 */
#include "ui/accessibility/accessible_tree.h"

#include <algorithm>
#include <cmath>

#include "ui/application.h"
#include "ui/image.h"
#include "ui/menu.h"
#include "ui/speed_button.h"
#include "ui/text_control.h"

namespace ui {
namespace {

// The first matching type decides, and anything that is neither a speed button nor an image counts
// as a label. States relies on this for its cast of a ToggleButton's component.
AccessibleRole RoleOf(const TComponent& component) {
  if (dynamic_cast<const TSpeedButton*>(&component)) return AccessibleRole::ToggleButton;
  if (dynamic_cast<const TImage*>(&component)) return AccessibleRole::Image;
  return AccessibleRole::Label;
}

// Looks the component up by address among the form's components and also requires a TControl,
// because SurfaceRect later casts to that type unchecked.
bool Shows(const TForm& form, const TComponent& component) {
  for (const auto& c : form.Components()) {
    if (c.get() == &component) return dynamic_cast<const TControl*>(&component) != nullptr;
  }
  return false;
}

}  // namespace

AccessibleTree::AccessibleTree(const TApplication& application,
                               std::span<const AccessibleItem> items)
    : application_(application), form_(*application.MainForm()) {
  // The first two calls must stay in this order: they give the application index 0 (kRoot) and the
  // form index 1 (kFrame), which later calls pass as parents.
  Add({.role = AccessibleRole::Application});
  Add({.role = AccessibleRole::Frame, .component = &form_, .parent = kRoot});
  // Menu nodes exist only when the form has a bar at this point. SurfaceRect counts on that when
  // it asks the bar for their rectangles.
  if (const TMainMenu* menu = form_.Menu(); menu != nullptr && form_.Bar() != nullptr) {
    const int bar = Add({.role = AccessibleRole::MenuBar, .component = menu, .parent = kFrame});
    for (const auto& top : menu->Items()) {
      const int popup = Add({.role = AccessibleRole::Menu, .component = top.get(), .parent = bar});
      for (const auto& item : top->Items()) {
        Add({.role = AccessibleRole::MenuItem, .component = item.get(), .parent = popup});
      }
    }
  }
  for (const AccessibleItem& item : items) {
    if (item.component == nullptr || !Shows(form_, *item.component)) continue;
    // A table description overrides the control's type, so a TImage with one becomes a Table and
    // not an Image.
    const int node = Add({.role = item.table ? AccessibleRole::Table : RoleOf(*item.component),
                          .component = item.component,
                          .name = item.name,
                          .description = item.description,
                          .name_with_caption = item.name_with_caption,
                          .readout_label = item.readout_label,
                          .readout = item.readout,
                          .parent = kFrame});
    if (item.table) AddCells(node, *item.table);
  }
}

// Header and body cells all become direct children of the table, told apart by row: the header is
// row 0 and cells.rows[r] is row r + 1. A cell missing from places gets a default rectangle and
// still keeps its text.
void AccessibleTree::AddCells(int table, const AccessibleTable& cells) {
  const auto place = [&](std::size_t row, std::size_t column) {
    return row < cells.places.size() && column < cells.places[row].size()
               ? cells.places[row][column]
               : TRect{};
  };
  for (std::size_t c = 0; c < cells.header.size(); ++c) {
    Add({.role = AccessibleRole::ColumnHeader,
         .text = cells.header[c],
         .row = 0,
         .column = static_cast<int>(c),
         .place = place(0, c),
         .parent = table});
  }
  for (std::size_t r = 0; r < cells.rows.size(); ++r) {
    for (std::size_t c = 0; c < cells.rows[r].size(); ++c) {
      Add({.role = AccessibleRole::TableCell,
           .text = cells.rows[r][c],
           .row = static_cast<int>(r) + 1,
           .column = static_cast<int>(c),
           .place = place(r + 1, c),
           .parent = table});
    }
  }
}

// Takes the highest column plus one, so with rows of unequal length the widest counts. A table
// without cells gives 0.
int AccessibleTree::TableColumns(int table) const {
  int columns = 0;
  for (const int child : Node(table).children) columns = std::max(columns, Node(child).column + 1);
  return columns;
}

// The header is row 0, so the highest row number is already the count below it: cells in rows 0 to
// 3 give 3.
int AccessibleTree::TableRows(int table) const {
  int rows = 0;
  for (const int child : Node(table).children) rows = std::max(rows, Node(child).row);
  return rows;
}

int AccessibleTree::HeaderCell(int table, int column) const {
  for (const int child : Node(table).children) {
    if (Node(child).row == 0 && Node(child).column == column) return child;
  }
  return -1;
}

// The caller's rows start below the header, hence the added one: Cell(table, 0, 2) finds the child
// with row 1 and column 2.
int AccessibleTree::Cell(int table, int row, int column) const {
  for (const int child : Node(table).children) {
    if (Node(child).row == row + 1 && Node(child).column == column) return child;
  }
  return -1;
}

// Gives -1 both when nothing has the focus and when its owner has no node in the tree.
int AccessibleTree::FocusNode() const {
  const TComponent* owner = form_.FocusOwner();
  return owner == nullptr ? -1 : Find(*owner);
}

// Only readout lists are searched, so a control's own node appears here only if it lists itself.
std::vector<int> AccessibleTree::Readers(const TComponent& component) const {
  std::vector<int> readers;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const auto& readout = nodes_[i].readout;
    if (std::find(readout.begin(), readout.end(), &component) != readout.end()) {
      readers.push_back(static_cast<int>(i));
    }
  }
  return readers;
}

// The parent must already be in nodes_. Its reference is used up before push_back, which may
// reallocate the vector and leave it dangling. emplace keeps the first entry, so Find returns the
// earliest node if a component is added twice.
int AccessibleTree::Add(AccessibleNode node) {
  const int index = static_cast<int>(nodes_.size());
  if (node.parent >= 0) {
    AccessibleNode& parent = nodes_[static_cast<std::size_t>(node.parent)];
    node.index_in_parent = static_cast<int>(parent.children.size());
    parent.children.push_back(index);
  }
  if (node.component != nullptr) index_.emplace(node.component, index);
  nodes_.push_back(std::move(node));
  return index;
}

int AccessibleTree::Find(const TComponent& component) const {
  const auto it = index_.find(&component);
  return it == index_.end() ? -1 : it->second;
}

// A given name wins over the caption, unless name_with_caption joins both. Table cells have no
// name of their own and end up at Text, which returns the cell's content.
std::string AccessibleTree::Name(int index) const {
  const AccessibleNode& node = Node(index);
  if (node.name_with_caption) return node.name + " " + Text(index);
  if (!node.name.empty()) return node.name;
  if (node.role == AccessibleRole::Application) return application_.Title;
  if (node.role == AccessibleRole::MenuBar) return {};
  return Text(index);
}

// With the label "Q1–Q2", captions 1 and 0 and the description "Sets both", the result is "Q1–Q2:
// 1 0. Sets both". Readout components that are not text controls are passed over.
std::string AccessibleTree::Description(int index) const {
  const AccessibleNode& node = Node(index);
  if (node.readout.empty()) return node.description;
  std::string said = node.readout_label + ":";
  for (const TComponent* c : node.readout) {
    if (auto* text = dynamic_cast<const TTextControl*>(c)) said += " " + text->Caption();
  }
  return node.description.empty() ? said : said + ". " + node.description;
}

std::string AccessibleTree::Text(int index) const {
  // Only table cells have a row of 0 or more. They must be caught here, since their component is
  // null and every cast below would miss.
  if (Node(index).row >= 0) return Node(index).text;
  const TComponent* c = Node(index).component;
  if (auto* text = dynamic_cast<const TTextControl*>(c)) return text->Caption();
  if (auto* item = dynamic_cast<const TMenuItem*>(c)) return item->Caption();
  if (auto* form = dynamic_cast<const TForm*>(c)) return form->Caption();
  return {};
}

AccessibleStates AccessibleTree::States(int index) const {
  const AccessibleNode& node = Node(index);
  AccessibleStates states;
  const MenuBar* bar = form_.Bar();
  states.focused = node.component != nullptr && node.component == form_.FocusOwner();
  switch (node.role) {
    case AccessibleRole::Frame:
      states.active = form_.Active();
      break;
    case AccessibleRole::ToggleButton: {
      const auto* button = static_cast<const TSpeedButton*>(node.component);
      states.checked = button->Down();
      states.focusable = button->TabOrder() >= 0;
      break;
    }
    case AccessibleRole::Menu:
      // Menus are the bar's only children and were added in the order of the menu's items, so
      // index_in_parent is also the position that OpenIndex reports.
      states.expanded = bar != nullptr && bar->OpenIndex() == node.index_in_parent;
      states.focusable = true;
      states.selected = states.focused;
      break;
    case AccessibleRole::MenuItem:
      // A popup's items are on the screen only while it is open.
      states.showing = bar != nullptr && bar->OpenIndex() == Node(node.parent).index_in_parent;
      states.focusable = true;
      states.selected = states.focused;
      break;
    default:
      break;
  }
  return states;
}

// The frame is already in surface coordinates and returns early. The other rectangles are relative
// to the client area and move down by the menu bar's height at the end.
TRect AccessibleTree::SurfaceRect(int index) const {
  const AccessibleNode& node = Node(index);
  const MenuBar* bar = form_.Bar();
  TRect client;
  switch (node.role) {
    case AccessibleRole::Application:
      return {};
    case AccessibleRole::Frame: {
      const TSize size = form_.SurfaceSize();
      return {0, 0, size.cx, size.cy};
    }
    case AccessibleRole::MenuBar:
      client = bar->BoundsRect();
      break;
    case AccessibleRole::Menu:
      client = bar->TopItemRect(static_cast<std::size_t>(node.index_in_parent));
      break;
    case AccessibleRole::MenuItem:
      client = bar->PopupItemRectOf(static_cast<std::size_t>(Node(node.parent).index_in_parent),
                                    static_cast<std::size_t>(node.index_in_parent));
      break;
    case AccessibleRole::ColumnHeader:
    case AccessibleRole::TableCell: {
      // A cell's place is relative to the table's box: a cell at (5, 3) in a box at (10, 20) lies
      // at (15, 23) before the menu bar's height is added.
      const TRect box = static_cast<const TControl*>(Node(node.parent).component)->BoundsRect();
      client = node.place.Offset(box.left, box.top);
      break;
    }
    default:
      client = static_cast<const TControl*>(node.component)->BoundsRect();
      break;
  }
  return client.Offset(0, form_.MenuBarHeight());
}

TRect AccessibleTree::ScreenRect(int index) const {
  const TRect r = SurfaceRect(index);
  // Leaves before the origin is added, as an empty rectangle would otherwise come back as a point
  // at the window's corner.
  if (r.Empty()) return {};
  const TPoint origin = form_.ScreenOrigin();
  // The scale of the window as it is now: a move to another output changes it.
  const double scale = application_.Scale();
  // Edges are rounded, not widths, so neighbours sharing a design edge still meet on screen: at
  // scale 1.5 an edge at 33 becomes 49.5 and rounds to 50 for both. The origin is added after
  // scaling, as it is already in device pixels.
  const auto device = [&](int v) { return static_cast<int>(std::lround(v * scale)); };
  return {origin.x + device(r.left), origin.y + device(r.top), origin.x + device(r.right),
          origin.y + device(r.bottom)};
}

}  // namespace ui
