#include "ui/accessibility/accessible_tree.h"

#include <cmath>

#include "ui/application.h"
#include "ui/image.h"
#include "ui/menu.h"
#include "ui/speed_button.h"
#include "ui/text_control.h"

namespace ui {
namespace {

AccessibleRole RoleOf(const TComponent& component) {
  if (dynamic_cast<const TSpeedButton*>(&component)) return AccessibleRole::ToggleButton;
  if (dynamic_cast<const TImage*>(&component)) return AccessibleRole::Image;
  return AccessibleRole::Label;
}

bool Shows(const TForm& form, const TComponent& component) {
  for (const auto& c : form.Components()) {
    if (c.get() == &component) return dynamic_cast<const TControl*>(&component) != nullptr;
  }
  return false;
}

}  // namespace

AccessibleTree::AccessibleTree(const TApplication& application,
                               std::span<const AccessibleItem> items)
    : application_(application), form_(*application.MainForm()), scale_(application.Scale()) {
  Add({.role = AccessibleRole::Application});
  Add({.role = AccessibleRole::Frame, .component = &form_, .parent = kRoot});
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
    Add({.role = RoleOf(*item.component),
         .component = item.component,
         .name = item.name,
         .description = item.description,
         .parent = kFrame});
  }
}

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

std::string AccessibleTree::Name(int index) const {
  const AccessibleNode& node = Node(index);
  if (!node.name.empty()) return node.name;
  if (node.role == AccessibleRole::Application) return application_.Title;
  if (node.role == AccessibleRole::MenuBar) return {};
  return Text(index);
}

std::string AccessibleTree::Text(int index) const {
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
  switch (node.role) {
    case AccessibleRole::Frame:
      states.active = form_.Active();
      break;
    case AccessibleRole::ToggleButton:
      states.checked = static_cast<const TSpeedButton*>(node.component)->Down();
      break;
    case AccessibleRole::Menu:
      states.expanded = bar != nullptr && bar->OpenIndex() == node.index_in_parent;
      break;
    case AccessibleRole::MenuItem:
      // A popup's items are on the screen only while it is open.
      states.showing = bar != nullptr && bar->OpenIndex() == Node(node.parent).index_in_parent;
      break;
    default:
      break;
  }
  return states;
}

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
    default:
      client = static_cast<const TControl*>(node.component)->BoundsRect();
      break;
  }
  return client.Offset(0, form_.MenuBarHeight());
}

TRect AccessibleTree::ScreenRect(int index) const {
  const TRect r = SurfaceRect(index);
  if (r.Empty()) return {};
  const TPoint origin = form_.ScreenOrigin();
  const auto device = [&](int v) { return static_cast<int>(std::lround(v * scale_)); };
  return {origin.x + device(r.left), origin.y + device(r.top), origin.x + device(r.right),
          origin.y + device(r.bottom)};
}

}  // namespace ui
