// The accessible tree mirrored into the page's DOM, for the browser's own
// screen readers: one hidden element per node with its ARIA role, name,
// description and states (buttons with aria-pressed, the menu's title with
// aria-expanded, the worksheet as a table of rows), kept in step by the
// form's change listener; the DOM's focus follows the program's keyboard
// focus.  A click on a mirrored button or menu item (what a reader's
// "activate" does) is the control's Invoke, dispatched as the mouse's own.
// The shell holds the container (#lab8-accessible).
#include <emscripten.h>

#include <string>
#include <vector>

#include "ui/accessibility/accessibility.h"
#include "ui/accessibility/change_listener.h"

namespace ui {
namespace {

// (JavaScript, which clang-format would mangle.)
// clang-format off
EM_JS(void, MirrorMake, (int index, int parent, const char* role, int row, int owner), {
  const doc = document;
  const host = parent < 0 ? doc.getElementById('lab8-accessible')
      : (doc.getElementById('lab8-kids-' + parent) || doc.getElementById('lab8-node-' + parent));
  if (!host) return;
  let into = host;
  if (row >= 0) {
    // A table's cells go into one element per row.
    const id = 'lab8-row-' + parent + '-' + row;
    into = doc.getElementById(id);
    if (!into) {
      into = doc.createElement('div');
      into.id = id;
      into.setAttribute('role', 'row');
      host.appendChild(into);
    }
  }
  const kind = UTF8ToString(role);
  let node;
  if (kind === 'button') {
    node = doc.createElement('button');
    node.type = 'button';
  } else {
    node = doc.createElement('div');
    if (kind) node.setAttribute('role', kind);
  }
  node.id = 'lab8-node-' + index;
  if (kind === 'button' || kind === 'menuitem') {
    node.tabIndex = -1;
    node.addEventListener('click', () => Module._lab8_mirror_invoke(owner, index));
  }
  into.appendChild(node);
  if (kind === 'menuitem' && node.parentElement.getAttribute('role') === 'menubar') {
    // A title's items go into its menu.
    node.setAttribute('aria-haspopup', 'menu');
    const menu = doc.createElement('div');
    menu.id = 'lab8-kids-' + index;
    menu.setAttribute('role', 'menu');
    into.appendChild(menu);
  }
});

EM_JS(void, MirrorSet, (int index, const char* name, const char* text, const char* description,
                        int pressed, int expanded, int focused), {
  const node = document.getElementById('lab8-node-' + index);
  if (!node) return;
  const put = (attribute, value) => {
    if (value === null) node.removeAttribute(attribute);
    else if (node.getAttribute(attribute) !== value) node.setAttribute(attribute, value);
  };
  const label = UTF8ToString(name), shown = UTF8ToString(text), told = UTF8ToString(description);
  if (shown) {
    if (node.textContent !== shown) node.textContent = shown;
  } else {
    put('aria-label', label || null);
  }
  put('aria-description', told || null);
  put('aria-pressed', pressed < 0 ? null : pressed ? 'true' : 'false');
  put('aria-expanded', expanded < 0 ? null : expanded ? 'true' : 'false');
  put('aria-current', focused ? 'true' : null);
});

// The DOM's focus on the element of the node with the program's keyboard
// focus: on the element itself rather than aria-activedescendant on a
// focused container, since every browser tells its screen readers a move
// of the focus as one, while a change of the active descendant is told
// less reliably (by VoiceOver least).  The keys still reach the program,
// which SDL has them from on the window; SDL takes their keypress and
// keyup defaults, so a focused button's own activation by Enter or Space
// never adds a click to the one the program makes on those keys.  The
// start's focus waits for a task of its own: a focus lays the page out
// first, which would hold the first frame back.
EM_JS(void, MirrorFocus, (int index), {
  const focus = (at) => {
    const node = document.getElementById('lab8-node-' + at);
    if (node && document.activeElement !== node) node.focus({preventScroll: true});
  };
  if (Module.lab8FocusLater === undefined) {
    setTimeout(() => {
      focus(Module.lab8FocusLater);
      Module.lab8FocusLater = null;
    });
  } else if (Module.lab8FocusLater === null) {
    focus(index);
    return;
  }
  Module.lab8FocusLater = index;
});
// clang-format on

const char* RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Application:
      return "application";
    case AccessibleRole::Frame:
      return "group";
    case AccessibleRole::MenuBar:
      return "menubar";
    case AccessibleRole::Menu:
    case AccessibleRole::MenuItem:
      return "menuitem";
    case AccessibleRole::ToggleButton:
      return "button";
    case AccessibleRole::Label:
      return "";
    case AccessibleRole::Image:
      return "img";
    case AccessibleRole::Table:
      return "table";
    case AccessibleRole::ColumnHeader:
      return "columnheader";
    case AccessibleRole::TableCell:
      return "cell";
  }
  return "";
}

class DomMirror final : public Accessibility, public ChangeListener {
 public:
  DomMirror(TApplication& application, std::span<const AccessibleItem> items)
      : application_(application), tree_(application, items) {
    const auto& nodes = tree_.Nodes();
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
      const AccessibleNode& node = nodes[static_cast<std::size_t>(i)];
      // The application is the container itself.
      if (node.role == AccessibleRole::Application) continue;
      const bool in_table =
          node.role == AccessibleRole::TableCell || node.role == AccessibleRole::ColumnHeader;
      MirrorMake(i, node.parent == AccessibleTree::kRoot ? -1 : node.parent, RoleOf(node.role),
                 in_table ? node.row : -1, static_cast<int>(reinterpret_cast<std::intptr_t>(this)));
    }
    Refresh();
    FollowFocus();
    if (TForm* form = application_.MainForm()) form->SetChangeListener(this);
  }
  ~DomMirror() override {
    if (TForm* form = application_.MainForm()) form->SetChangeListener(nullptr);
  }

  bool End(std::chrono::milliseconds) override { return true; }

  void CaptionChanged(const TComponent&, const std::string&) override { Refresh(); }
  void StateChanged(const TComponent&) override { Refresh(); }
  void FocusChanged(const TComponent&) override {
    Refresh();
    FollowFocus();
  }

  // From the page: a click on node `index`'s element.
  void Invoke(int index) {
    const auto& nodes = tree_.Nodes();
    if (index < 0 || index >= static_cast<int>(nodes.size())) return;
    const TComponent* target = nodes[static_cast<std::size_t>(index)].component;
    if (target == nullptr) return;
    InputEvent event;
    event.kind = InputEvent::Kind::Invoke;
    event.target = target;
    // Through the back end, as every event comes: it is handled at once.
    application_.Post(event);
  }

 private:
  // Every node's name, description and states as the controls tell them
  // now (the table's cells do not change).
  void Refresh() {
    const auto& nodes = tree_.Nodes();
    for (int i = 1; i < static_cast<int>(nodes.size()); ++i) {
      const AccessibleNode& node = nodes[static_cast<std::size_t>(i)];
      const bool cell =
          node.role == AccessibleRole::TableCell || node.role == AccessibleRole::ColumnHeader;
      if (cell && refreshed_) continue;
      const AccessibleStates states = tree_.States(i);
      const std::string name = cell ? std::string() : tree_.Name(i);
      const std::string text =
          cell ? tree_.Text(i) : (node.role == AccessibleRole::Label ? name : std::string());
      const std::string description = tree_.Description(i);
      const int pressed = node.role == AccessibleRole::ToggleButton ? states.checked : -1;
      const int expanded = node.role == AccessibleRole::Menu ? states.expanded : -1;
      MirrorSet(i, name.c_str(), text.c_str(), description.c_str(), pressed, expanded,
                states.focused);
    }
    refreshed_ = true;
  }

  // The DOM's focus goes where the program's keyboard focus went; it stays
  // where it is while the window has none (the page is in the background).
  void FollowFocus() {
    const int now = tree_.FocusNode();
    if (now >= 0) MirrorFocus(now);
  }

  TApplication& application_;
  AccessibleTree tree_;
  bool refreshed_ = false;
};

}  // namespace

std::unique_ptr<Accessibility> FollowDesktopAccessibility(TApplication& application,
                                                          std::span<const AccessibleItem> items) {
  return std::make_unique<DomMirror>(application, items);
}

}  // namespace ui

// The page's way in: a click on a mirrored element (dom_mirror's own
// JavaScript calls it with the mirror it was made by).
extern "C" EMSCRIPTEN_KEEPALIVE void lab8_mirror_invoke(int mirror, int index) {
  reinterpret_cast<ui::DomMirror*>(static_cast<std::intptr_t>(mirror))->Invoke(index);
}
