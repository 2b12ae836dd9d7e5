// The bridge first: its project headers come before the system's.
#include "ui/accessibility/uia/uia_bridge.h"
// clang-format off
#include "ui/accessibility/uia/msaa_object.h"
// clang-format on

#include <string>

#include "ui/accessibility/uia/bstr.h"

namespace ui::uia {
namespace {

// A toggle button is reported as a plain push button; whether it is down shows in StateOf's
// checked bit. There is no default label, so a compiler that checks enum switches can point out a
// role added later.
long RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Application:
      return ROLE_SYSTEM_APPLICATION;
    case AccessibleRole::Frame:
      return ROLE_SYSTEM_CLIENT;
    case AccessibleRole::MenuBar:
      return ROLE_SYSTEM_MENUBAR;
    case AccessibleRole::Menu:  // the bar's item that opens the popup
    case AccessibleRole::MenuItem:
      return ROLE_SYSTEM_MENUITEM;
    case AccessibleRole::ToggleButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::Label:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Image:
      return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::Table:
      return ROLE_SYSTEM_TABLE;
    case AccessibleRole::ColumnHeader:
      return ROLE_SYSTEM_COLUMNHEADER;
    case AccessibleRole::TableCell:
      return ROLE_SYSTEM_CELL;
  }
  return ROLE_SYSTEM_CLIENT;
}

// Collects independent bits, then adds those that follow from the role. A showing, focusable,
// closed menu gives FOCUSABLE, HASPOPUP and COLLAPSED together.
long StateOf(AccessibleRole role, const AccessibleStates& s) {
  long state = 0;
  if (!s.showing) state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  if (s.checked) state |= STATE_SYSTEM_CHECKED;
  if (s.focusable) state |= STATE_SYSTEM_FOCUSABLE;
  if (s.focused) state |= STATE_SYSTEM_FOCUSED;
  if (s.selected) state |= STATE_SYSTEM_SELECTED;
  switch (role) {
    case AccessibleRole::Menu:
      // A menu carries exactly one of expanded and collapsed, so clients can tell a closed menu
      // from an item that cannot open.
      state |=
          STATE_SYSTEM_HASPOPUP | (s.expanded ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED);
      break;
    case AccessibleRole::Label:
    case AccessibleRole::ColumnHeader:
    case AccessibleRole::TableCell:
      state |= STATE_SYSTEM_READONLY;
      break;
    default:
      break;
  }
  return state;
}

// Keep these roles in step with ActionOf: a role named there but missing here would advertise an
// action that accDoDefaultAction refuses.
bool Clickable(AccessibleRole role) {
  return role == AccessibleRole::ToggleButton || role == AccessibleRole::Menu ||
         role == AccessibleRole::MenuItem;
}

// The names of the nodes' default actions, as the mouse does them.
std::string ActionOf(const Bridge& bridge, int node) {
  const AccessibleTree& tree = bridge.Tree();
  switch (tree.Node(node).role) {
    case AccessibleRole::ToggleButton:
      return "Нажать";
    case AccessibleRole::Menu:
      // Names what the next click will do, not the present state, so an open menu offers to close.
      // Bstr decodes these literals as UTF-8.
      return tree.States(node).expanded ? "Закрыть" : "Открыть";
    case AccessibleRole::MenuItem:
      return "Выполнить";
    default:
      return {};
  }
}

}  // namespace

HRESULT MsaaObject::QueryInterface(REFIID riid, void** object) {
  // One pointer serves all three interfaces, because IAccessible derives from IDispatch and that
  // from IUnknown. The reference added here is the caller's to release.
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, kIidIAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG MsaaObject::AddRef() {
  return ++references_;
}

ULONG MsaaObject::Release() {
  // The count is kept in a local because the member no longer exists after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// Zero says there is no type information. Together with the E_NOTIMPL answers below, this leaves
// clients the IAccessible methods themselves, not calls by name through IDispatch.
HRESULT MsaaObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT MsaaObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT MsaaObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT MsaaObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

// Turns a client's child id into a node index, or -1 if there is none. Callers then look at
// bridge_ to tell a disconnected object from a bad id.
int MsaaObject::Target(const VARIANT& child) const {
  if (bridge_ == nullptr || child.vt != VT_I4) return -1;
  if (child.lVal == CHILDID_SELF) return node_;
  // The ids WinEvents name nodes by (Bridge::ChildId), anywhere in the tree.
  const auto count = static_cast<long>(bridge_->Tree().Nodes().size());
  // A negative id is minus the index, minus one: -5 is node 4, valid when the tree has at least
  // five nodes.
  if (child.lVal < 0) return -child.lVal <= count ? static_cast<int>(-child.lVal - 1) : -1;
  const auto& children = bridge_->Tree().Node(node_).children;
  // A positive id is a place among this node's children, counted from one. With three children, 3
  // gives children[2] and 4 is refused.
  if (child.lVal < 1 || child.lVal > static_cast<long>(children.size())) return -1;
  return children[static_cast<std::size_t>(child.lVal - 1)];
}

// A node is never handed to the client as a second object when it is the one being asked; it
// answers as CHILDID_SELF. Any other node goes out as an object, with no AddRef done here.
void MsaaObject::Answer(int node, VARIANT* out) {
  VariantInit(out);
  if (node == node_) {
    out->vt = VT_I4;
    out->lVal = CHILDID_SELF;
  } else {
    out->vt = VT_DISPATCH;
    out->pdispVal = bridge_->ObjectOf(node);
  }
}

HRESULT MsaaObject::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // Only a parent beyond kRoot gets its own object. For a child of the root, and for the root
  // itself, the window's object stands in as parent.
  const int up = bridge_->Tree().Node(node_).parent;
  *parent = up > AccessibleTree::kRoot ? bridge_->ObjectOf(up) : bridge_->WindowObject();
  return *parent != nullptr ? S_OK : S_FALSE;
}

// This count is also the upper limit of the positive ids that Target accepts.
HRESULT MsaaObject::get_accChildCount(long* count) {
  if (count == nullptr) return E_POINTER;
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *count = static_cast<long>(bridge_->Tree().Node(node_).children.size());
  return S_OK;
}

HRESULT MsaaObject::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  const int node = Target(child);
  // The node's own id is refused in both its forms, CHILDID_SELF and the negative one. Other
  // negative ids work, so a client can get the object of any node an event named.
  if (node < 0 || node == node_) return E_INVALIDARG;
  *object = bridge_->ObjectOf(node);
  return S_OK;
}

// The common path of the string properties: check the pointer, resolve the child, read, convert.
// `read` is a plain function pointer, so the lambdas passed in capture nothing and get the bridge
// as an argument.
HRESULT MsaaObject::Text(const VARIANT& child, BSTR* out, std::string (*read)(const Bridge&, int)) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  const int node = Target(child);
  if (node < 0) return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
  *out = Bstr(read(*bridge_, node));
  // Bstr gives null for an empty text, so a property the node lacks comes back as S_FALSE and not
  // as an error.
  return *out != nullptr ? S_OK : S_FALSE;
}

HRESULT MsaaObject::get_accName(VARIANT child, BSTR* name) {
  return Text(child, name, [](const Bridge& b, int n) { return b.Tree().Name(n); });
}

HRESULT MsaaObject::get_accValue(VARIANT child, BSTR* value) {
  // A label's value is its text (an indicator's level); a cell's too.
  return Text(child, value, [](const Bridge& b, int n) {
    // The remaining roles yield an empty string, which Text reports as having no value.
    const AccessibleRole role = b.Tree().Node(n).role;
    return role == AccessibleRole::Label || role == AccessibleRole::TableCell ||
                   role == AccessibleRole::ColumnHeader
               ? b.Tree().Text(n)
               : std::string();
  });
}

HRESULT MsaaObject::get_accDescription(VARIANT child, BSTR* description) {
  return Text(child, description, [](const Bridge& b, int n) { return b.Tree().Description(n); });
}

HRESULT MsaaObject::get_accHelp(VARIANT child, BSTR* help) {
  // What a picture shows, as UIA's HelpText tells it.
  return Text(child, help, [](const Bridge& b, int n) {
    return b.Tree().Node(n).role == AccessibleRole::Image ? b.Tree().Description(n) : std::string();
  });
}

HRESULT MsaaObject::get_accDefaultAction(VARIANT child, BSTR* action) {
  return Text(child, action, ActionOf);
}

HRESULT MsaaObject::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) return E_POINTER;
  // Initialised before the checks, so a failed call still leaves a valid empty VARIANT for the
  // caller to clear.
  VariantInit(role);
  const int node = Target(child);
  if (node < 0) return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
  role->vt = VT_I4;
  role->lVal = RoleOf(bridge_->Tree().Node(node).role);
  return S_OK;
}

HRESULT MsaaObject::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) return E_POINTER;
  VariantInit(state);
  const int node = Target(child);
  if (node < 0) return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
  state->vt = VT_I4;
  // The states are asked of the tree at each call and not kept in this object.
  state->lVal = StateOf(bridge_->Tree().Node(node).role, bridge_->Tree().States(node));
  return S_OK;
}

HRESULT MsaaObject::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file != nullptr) *file = nullptr;
  // No help file and topic -1: there is no help to open.
  if (topic != nullptr) *topic = -1;
  return S_FALSE;
}

HRESULT MsaaObject::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
  if (shortcut != nullptr) *shortcut = nullptr;
  return S_FALSE;
}

HRESULT MsaaObject::get_accFocus(VARIANT* focus) {
  if (focus == nullptr) return E_POINTER;
  VariantInit(focus);
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The focus inside this node's subtree, or nothing.
  const AccessibleTree& tree = bridge_->Tree();
  // Climbs from the focused node towards the root. If the focus is 7 with parent 3, asking node 3
  // matches on the second step and returns the object of 7, while asking 7 itself returns
  // CHILDID_SELF. A negative FocusNode skips the loop and leaves the result empty.
  for (int n = tree.FocusNode(); n >= 0; n = tree.Node(n).parent) {
    if (n == node_) {
      Answer(tree.FocusNode(), focus);
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT MsaaObject::get_accSelection(VARIANT* selection) {
  // No selection is reported here; a selected node shows it only in its state bits.
  if (selection != nullptr) VariantInit(selection);
  return S_FALSE;
}

HRESULT MsaaObject::accSelect(long, VARIANT) {
  return E_NOTIMPL;
}

HRESULT MsaaObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  // All four pointers are checked before any is written, so a refused call leaves nothing half
  // filled.
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  const int node = Target(child);
  if (node < 0) return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
  // MSAA wants screen coordinates, with a width and height in place of the right and bottom edges.
  const TRect r = bridge_->Tree().ScreenRect(node);
  *left = r.left;
  *top = r.top;
  *width = r.Width();
  *height = r.Height();
  return S_OK;
}

HRESULT MsaaObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) return E_POINTER;
  VariantInit(end);
  // The walk begins at the node `start` names, which need not be this object's own.
  const int from = Target(start);
  if (from < 0) return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
  const AccessibleTree& tree = bridge_->Tree();
  const AccessibleNode& node = tree.Node(from);
  int to = -1;
  switch (direction) {
    case NAVDIR_FIRSTCHILD:
      if (!node.children.empty()) to = node.children.front();
      break;
    case NAVDIR_LASTCHILD:
      if (!node.children.empty()) to = node.children.back();
      break;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
      // A node without a parent has no siblings, so the answer is S_FALSE.
      if (node.parent < 0) break;
      const auto& siblings = tree.Node(node.parent).children;
      // Among three siblings, next from index 2 gives 3 and previous from index 0 gives -1; both
      // fail the range check, so the walk stops at the ends without wrapping.
      const int i = node.index_in_parent + (direction == NAVDIR_NEXT ? 1 : -1);
      if (i >= 0 && i < static_cast<int>(siblings.size())) {
        to = siblings[static_cast<std::size_t>(i)];
      }
      break;
    }
    default:  // spatial directions: none here
      break;
  }
  if (to < 0) return S_FALSE;
  end->vt = VT_DISPATCH;
  // The result is an object even when it is a direct child, so the client can navigate on from it.
  end->pdispVal = bridge_->ObjectOf(to);
  return S_OK;
}

HRESULT MsaaObject::accHitTest(long x, long y, VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  VariantInit(child);
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The deepest node under the point, if it is this one or below it.
  const int at = bridge_->NodeAt(x, y);
  // Climbs from the node that was hit until it meets this one. Running past the root means that
  // nothing was hit or that the hit lies outside this subtree; both give S_FALSE.
  int up = at;
  while (up >= 0 && up != node_) up = bridge_->Tree().Node(up).parent;
  if (up < 0) return S_FALSE;
  // Hands out the deepest node at once, so the client need not repeat the test level by level.
  Answer(at, child);
  return S_OK;
}

HRESULT MsaaObject::accDoDefaultAction(VARIANT child) {
  const int node = Target(child);
  if (node < 0) return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
  // Checked before Click, so roles without a default action get the code MSAA clients expect for
  // that, and E_FAIL is left for a click the bridge could not make.
  if (!Clickable(bridge_->Tree().Node(node).role)) return DISP_E_MEMBERNOTFOUND;
  return bridge_->Click(node) ? S_OK : E_FAIL;
}

// Names and values can only be read through this object; both setters refuse.
HRESULT MsaaObject::put_accName(VARIANT, BSTR) {
  return E_NOTIMPL;
}
HRESULT MsaaObject::put_accValue(VARIANT, BSTR) {
  return E_NOTIMPL;
}

}  // namespace ui::uia
