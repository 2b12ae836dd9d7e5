// The window as assistive technology sees it, described once for every
// platform's bridge: which controls are shown, as what, under which names,
// in which order.  The description holds no state of its own: names that
// are captions, texts, states and places are read from the controls when
// asked (on the UI thread, or under the application's model lock).
#pragma once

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
  Image
};

// What the program says of one of its controls.  An empty name is the
// control's caption.
struct AccessibleItem {
  const TComponent* component = nullptr;
  std::string name;
  std::string description;
};

struct AccessibleNode {
  AccessibleRole role = AccessibleRole::Label;
  // What the node shows: a control, a menu item, the main menu (the bar),
  // the form (the frame); nullptr for the application.
  const TComponent* component = nullptr;
  std::string name;  // empty: the component's caption
  std::string description;
  int parent = -1;
  int index_in_parent = 0;
  std::vector<int> children;
};

struct AccessibleStates {
  bool showing = true;  // on the screen now
  bool checked = false;
  bool expanded = false;  // a menu whose popup is open
  bool active = false;    // the frame of the window with the focus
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
  // The text shown: a caption; empty for nodes without one.
  std::string Text(int node) const;
  AccessibleStates States(int node) const;
  // Where the node is on the screen, in device pixels; empty for the
  // application.
  TRect ScreenRect(int node) const;

 private:
  int Add(AccessibleNode node);
  TRect SurfaceRect(int node) const;  // design pixels of the window's surface

  const TApplication& application_;
  const TForm& form_;
  double scale_;
  std::vector<AccessibleNode> nodes_;
  std::unordered_map<const TComponent*, int> index_;
};

}  // namespace ui
