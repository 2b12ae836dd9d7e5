// The window as assistive technology sees it, described once for every
// platform's bridge: which controls are shown, as what, under which names,
// in which order.  The description holds no state of its own: names that
// are captions, texts, states and places are read from the controls when
// asked (on the UI thread, or under the application's model lock).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/form.h"
#include "ui/geometry.h"

namespace ui {

class TApplication;

enum class AccessibleRole {
  Application,
  Frame,
  MenuBar,
  Menu,
  MenuItem,
  ToggleButton,
  Label,
  Image,
  Table,         // a picture that is a table: its cells are its children
  ColumnHeader,  // a table's header cell
  TableCell
};

// A picture of a table, told as text: the header's and the rows' cells, and
// where each lies in the item's box, in design pixels.
struct AccessibleTable {
  std::vector<std::string> header;  // one per column
  std::vector<std::vector<std::string>> rows;
  // Cell (row, column) of the box; row 0 is the header.
  std::vector<std::vector<TRect>> places;
};

// What the program says of one of its controls.  An empty name is the
// control's caption.
struct AccessibleItem {
  const TComponent* component = nullptr;
  std::string name;
  std::string description;
  // The name goes on with the caption: an indicator "Q1" showing 1 is
  // "Q1 1".
  bool name_with_caption = false;
  // The description starts with these controls' captions after a label
  // ("Q1–Q8: 1 0 0 0 0 0 0 0"): what a click on this control changes,
  // told again whenever they change.
  std::string readout_label;
  std::vector<const TComponent*> readout;
  // A picture that shows a table is the table.
  std::optional<AccessibleTable> table;
};

struct AccessibleNode {
  AccessibleRole role = AccessibleRole::Label;
  // What the node shows: a control, a menu item, the main menu (the bar),
  // the form (the frame); nullptr for the application.
  const TComponent* component = nullptr;
  std::string name;  // empty: the component's caption
  std::string description;
  bool name_with_caption = false;
  std::string readout_label;
  std::vector<const TComponent*> readout;
  // Table cells: the text, the place in the table (row 0 is the header's)
  // and in the table's box.
  std::string text;
  int row = -1;
  int column = -1;
  TRect place;
  int parent = -1;
  int index_in_parent = 0;
  std::vector<int> children;
};

struct AccessibleStates {
  bool showing = true;  // on the screen now
  bool checked = false;
  bool expanded = false;   // a menu whose popup is open
  bool active = false;     // the frame of the window with the focus
  bool focusable = false;  // the keyboard can bring the focus here
  bool focused = false;    // it has the keyboard focus (TForm::FocusOwner)
  bool selected = false;   // a menu's title or item the keyboard is on
};

class AccessibleTree {
 public:
  static constexpr int kRoot = 0;  // the application
  static constexpr int kFrame = 1;

  // The application, its main form as the frame, the form's menu, then the
  // given items in their order (those the form does not show are left out).
  AccessibleTree(const TApplication& application, std::span<const AccessibleItem> items);

  const std::vector<AccessibleNode>& Nodes() const { return nodes_; }
  const AccessibleNode& Node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
  // The node showing `component`, or -1.
  int Find(const TComponent& component) const;

  std::string Name(int node) const;
  // The description, its readout first.
  std::string Description(int node) const;
  // The text shown: a caption; empty for nodes without one.
  std::string Text(int node) const;
  AccessibleStates States(int node) const;
  // Where the node is on the screen, in device pixels; empty for the
  // application.
  TRect ScreenRect(int node) const;
  // The node with the keyboard focus, or -1.
  int FocusNode() const;
  // The nodes whose name or description shows `component`'s caption,
  // besides its own.
  std::vector<int> Readers(const TComponent& component) const;
  // A table's rows and columns below its header, and its cells: the
  // header's, or (row, column) from 0 below it; -1 outside.
  int TableRows(int table) const;
  int TableColumns(int table) const;
  int HeaderCell(int table, int column) const;
  int Cell(int table, int row, int column) const;

 private:
  int Add(AccessibleNode node);
  void AddCells(int table, const AccessibleTable& cells);
  TRect SurfaceRect(int node) const;  // design pixels of the window's surface

  const TApplication& application_;
  const TForm& form_;
  std::vector<AccessibleNode> nodes_;
  std::unordered_map<const TComponent*, int> index_;
};

}  // namespace ui
