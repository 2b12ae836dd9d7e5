// The bridge first: its project headers come before the system's.
#include "ui/accessibility/uia/uia_bridge.h"
// clang-format off
#include "ui/accessibility/uia/uia_provider.h"
// clang-format on

#include <string>
#include <vector>

#include "ui/accessibility/uia/bstr.h"
#include "ui/accessibility/uia/uia_ids.h"

namespace ui::uia {
namespace {

// UI Automation's control types (mingw-w64 10 leaves them out).
enum ControlType : long {
  // Only the types ControlTypeOf returns are listed; GetPropertyValue passes them on as VT_I4.
  kButton = 50000,
  kImage = 50006,
  kMenuBar = 50010,
  kMenuItem = 50011,
  kText = 50020,
  kDataItem = 50029,
  kPane = 50033,
  kHeaderItem = 50035,
  kTable = 50036,
};

// UIA_E_INVALIDOPERATION: a read-only value cannot be set.
constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);

long ControlTypeOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::ToggleButton:
      return kButton;
    case AccessibleRole::Image:
      return kImage;
    case AccessibleRole::MenuBar:
      return kMenuBar;
    // A menu's title and its items look alike to a client by type; the pattern tells them apart,
    // ExpandCollapse for Menu and Invoke for MenuItem.
    case AccessibleRole::Menu:
    case AccessibleRole::MenuItem:
      return kMenuItem;
    case AccessibleRole::Label:
      return kText;
    case AccessibleRole::Table:
      return kTable;
    case AccessibleRole::ColumnHeader:
      return kHeaderItem;
    case AccessibleRole::TableCell:
      return kDataItem;
    // Roles without a case of their own, the frame's among them, are plain containers to a client.
    default:
      return kPane;
  }
}

// A text that shows a level ("Q1 1"): its value is the level.
bool HasLevel(const AccessibleNode& node) {
  return node.role == AccessibleRole::Label && node.name_with_caption;
}

// The BSTR belongs to the VARIANT, and whoever clears that frees it. An empty text becomes a real,
// zero-length BSTR rather than a null one.
void SetString(VARIANT* value, const std::string& utf8) {
  value->vt = VT_BSTR;
  value->bstrVal = utf8.empty() ? SysAllocString(L"") : Bstr(utf8);
}

void SetBool(VARIANT* value, bool on) {
  value->vt = VT_BOOL;
  // VARIANT_TRUE is -1, all bits set, so a C++ true (1) must not be stored as it is.
  value->boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetInt(VARIANT* value, long number) {
  value->vt = VT_I4;
  value->lVal = number;
}

}  // namespace

// The mutex is not recursive: a method that holds this lock off the UI thread would deadlock by
// calling another that takes it. So HasPattern, Simple and ProviderArray take none and count on
// their caller's. On the UI thread the result is an empty unique_lock, which owns no mutex and
// releases nothing.
std::unique_lock<std::mutex> UiaProvider::Lock() const {
  // The UI thread is the controls' one writer: it reads them as they are.
  if (GetCurrentThreadId() == ui_thread_) return {};
  return application_.ModelLock();
}

bool UiaProvider::HasPattern(PATTERNID pattern) const {
  // A disconnected provider has no pattern left; QueryInterface relies on this check, as it makes
  // none of its own.
  if (bridge_ == nullptr) return false;
  const AccessibleNode& node = bridge_->Tree().Node(node_);
  // The one place that ties roles to patterns: QueryInterface, GetPatternProvider and the pattern
  // properties all ask here, so they cannot disagree about a node.
  switch (pattern) {
    case kTogglePattern:
      return node.role == AccessibleRole::ToggleButton;
    case kInvokePattern:
      return node.role == AccessibleRole::MenuItem;
    case kExpandCollapsePattern:
      return node.role == AccessibleRole::Menu;
    case kValuePattern:
      return HasLevel(node);
    // Grid and Table go together, as do GridItem and TableItem below: a client that finds one
    // finds the other.
    case kGridPattern:
    case kTablePattern:
      return node.role == AccessibleRole::Table;
    case kGridItemPattern:
    case kTableItemPattern:
      return node.role == AccessibleRole::TableCell;
    default:
      return false;
  }
}

HRESULT UiaProvider::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Each base interface carries its own IUnknown, and COM tells objects apart by that pointer.
  // Asking for IUnknown must therefore give the same one every time, here the simple provider's.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRawElementProviderSimple)) {
    *object = static_cast<IRawElementProviderSimple*>(this);
  } else if (IsEqualIID(riid, IID_IRawElementProviderFragment)) {
    *object = static_cast<IRawElementProviderFragment*>(this);
  } else if (IsEqualIID(riid, IID_IRawElementProviderFragmentRoot) &&
             node_ == AccessibleTree::kFrame) {
    *object = static_cast<IRawElementProviderFragmentRoot*>(this);
  } else {
    // The patterns, each only where the role has it.
    const struct {
      const IID& iid;
      PATTERNID pattern;
      // Already cast to its own base: each interface sits at a different offset in the object, and
      // once the pointer is a void* the compiler can no longer adjust it. A bare `this` here would
      // lead callers into the wrong vtable.
      void* as;
    } patterns[] = {
        {kIidToggleProvider, kTogglePattern, static_cast<IToggleProvider*>(this)},
        {kIidInvokeProvider, kInvokePattern, static_cast<IInvokeProvider*>(this)},
        {kIidExpandCollapseProvider, kExpandCollapsePattern,
         static_cast<IExpandCollapseProvider*>(this)},
        {kIidValueProvider, kValuePattern, static_cast<IValueProvider*>(this)},
        {kIidGridProvider, kGridPattern, static_cast<IGridProvider*>(this)},
        {kIidTableProvider, kTablePattern, static_cast<ITableProvider*>(this)},
        {kIidGridItemProvider, kGridItemPattern, static_cast<IGridItemProvider*>(this)},
        {kIidTableItemProvider, kTableItemPattern, static_cast<ITableItemProvider*>(this)},
    };
    // Taken only for the patterns, since the interfaces above depend on nothing but node_, which
    // does not change.
    const auto lock = Lock();
    for (const auto& p : patterns) {
      // The ids differ, so at most one entry matches. A known interface whose pattern the role
      // lacks leaves the pointer null: a toggle button asked for IValueProvider ends in
      // E_NOINTERFACE.
      if (IsEqualIID(riid, p.iid) && HasPattern(p.pattern)) *object = p.as;
    }
    if (*object == nullptr) return E_NOINTERFACE;
  }
  // The caller owns the reference it gets and gives it back with Release.
  AddRef();
  return S_OK;
}

ULONG UiaProvider::AddRef() {
  // The count starts at 1, so whoever creates the provider already holds a reference and need not
  // call this.
  return ++references_;
}

ULONG UiaProvider::Release() {
  // The new count is kept in a local: after the delete references_ is gone, and reading it again
  // could also see another thread's change. The atomic decrement lets just one caller reach 0.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT UiaProvider::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  // No UseComThreading: with it Wine 8's provider thread would call the
  // frame through the UI thread's apartment while the UI thread waits for
  // that thread inside WM_GETOBJECT.
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT UiaProvider::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  if (provider == nullptr) return E_POINTER;
  *provider = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // A pattern the node lacks is no error: the answer is success with a null provider.
  if (!HasPattern(pattern)) return S_OK;
  // Each pattern is this provider itself; IUnknown of it is the simple
  // provider's, and UI Automation asks it for the pattern's interface.
  *provider = static_cast<IRawElementProviderSimple*>(this);
  AddRef();
  return S_OK;
}

HRESULT UiaProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  // Comes before any other return, so that the caller can clear the VARIANT whatever the result.
  VariantInit(value);
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const AccessibleTree& tree = bridge_->Tree();
  const AccessibleNode& node = tree.Node(node_);
  // All states are fetched once, under the same lock as the node, so one answer never mixes two
  // moments.
  const AccessibleStates states = tree.States(node_);
  switch (property) {
    case kNameProperty:
      SetString(value, tree.Name(node_));
      break;
    case kControlTypeProperty:
      SetInt(value, ControlTypeOf(node.role));
      break;
    case kHelpTextProperty:
      SetString(value, tree.Description(node_));
      break;
    case kIsKeyboardFocusableProperty:
      SetBool(value, states.focusable);
      break;
    case kHasKeyboardFocusProperty:
      SetBool(value, states.focused);
      break;
    case kIsOffscreenProperty:
      // Inverted: the tree says whether the node shows, the client asks whether it does not.
      SetBool(value, !states.showing);
      break;
    case kIsEnabledProperty:
    case kIsControlElementProperty:
    case kIsContentElementProperty:
      SetBool(value, true);
      break;
    // The patterns' states, for clients that read them as properties.
    case kToggleStateProperty:
      // A node without the pattern leaves the value VT_EMPTY instead of claiming to be off; the
      // three cases below do likewise.
      if (HasPattern(kTogglePattern)) SetInt(value, states.checked ? kToggleOn : kToggleOff);
      break;
    case kExpandCollapseStateProperty:
      if (HasPattern(kExpandCollapsePattern)) {
        SetInt(value, states.expanded ? kExpanded : kCollapsed);
      }
      break;
    case kValueProperty:
      if (HasPattern(kValuePattern)) SetString(value, tree.Text(node_));
      break;
    case kValueIsReadOnlyProperty:
      if (HasPattern(kValuePattern)) SetBool(value, true);
      break;
    // An unknown property stays VT_EMPTY with S_OK, which leaves UI Automation to use its own
    // default.
    default:
      break;
  }
  return S_OK;
}

HRESULT UiaProvider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (host == nullptr) return E_POINTER;
  *host = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The frame is the window's client: its host is the window's own.
  if (node_ == AccessibleTree::kFrame) *host = bridge_->WindowProvider();
  return S_OK;
}

HRESULT UiaProvider::Navigate(NavigateDirection direction, IRawElementProviderFragment** to) {
  if (to == nullptr) return E_POINTER;
  *to = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const AccessibleTree& tree = bridge_->Tree();
  const AccessibleNode& node = tree.Node(node_);
  // Stays -1 where there is nothing in that direction; the caller then gets S_OK and a null
  // pointer, not an error.
  int next = -1;
  switch (direction) {
    case NavigateDirection_Parent:
      // Above the frame is the window, which UIA knows by itself.
      if (node.parent > AccessibleTree::kRoot) next = node.parent;
      break;
    case NavigateDirection_FirstChild:
      if (!node.children.empty()) next = node.children.front();
      break;
    case NavigateDirection_LastChild:
      if (!node.children.empty()) next = node.children.back();
      break;
    case NavigateDirection_NextSibling:
    case NavigateDirection_PreviousSibling: {
      // The frame is the fragment's root, so moving sideways from it would lead out of the
      // fragment; a node with no parent has no list to look in.
      if (node_ == AccessibleTree::kFrame || node.parent < 0) break;
      const auto& siblings = tree.Node(node.parent).children;
      // With three siblings, the node at index 1 goes on to 2 or back to 0; from 2, next gives 3,
      // which the range check turns into no sibling.
      const int i = node.index_in_parent + (direction == NavigateDirection_NextSibling ? 1 : -1);
      if (i >= 0 && i < static_cast<int>(siblings.size())) {
        next = siblings[static_cast<std::size_t>(i)];
      }
      break;
    }
  }
  // ProviderOf hands over a reference (ProviderArray releases the one it gets), so it passes to
  // the caller without an AddRef.
  if (next >= 0) *to = bridge_->ProviderOf(next);
  return S_OK;
}

HRESULT UiaProvider::GetRuntimeId(SAFEARRAY** id) {
  if (id == nullptr) return E_POINTER;
  *id = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The frame's comes from its host window; the others are the node's
  // index after kUiaAppendRuntimeId.
  if (node_ == AccessibleTree::kFrame) return S_OK;
  *id = SafeArrayCreateVector(VT_I4, 0, 2);
  if (*id == nullptr) return E_OUTOFMEMORY;
  // Node 7, for example, answers {kUiaAppendRuntimeId, 7}. The id is stable and unique as long as
  // the tree's indices are, and clients compare elements by it.
  LONG values[2] = {kUiaAppendRuntimeId, node_};
  // For VT_I4 the array copies the number behind the pointer, so the local values may go
  // afterwards.
  for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(*id, &i, &values[i]);
  return S_OK;
}

HRESULT UiaProvider::get_BoundingRectangle(UiaRect* rect) {
  if (rect == nullptr) return E_POINTER;
  *rect = {};
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // A node that does not show keeps the all-zero rectangle set above, which stands for no place on
  // the screen.
  if (!bridge_->Tree().States(node_).showing) return S_OK;
  // UI Automation wants left, top, width and height in screen coordinates, not the right and
  // bottom edges.
  const TRect r = bridge_->Tree().ScreenRect(node_);
  *rect = {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.Width()),
           static_cast<double>(r.Height())};
  return S_OK;
}

HRESULT UiaProvider::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (roots == nullptr) return E_POINTER;
  *roots = nullptr;
  // Null means that no other fragment is hosted inside this one; that holds for each node, so
  // neither lock nor bridge is needed.
  return S_OK;
}

HRESULT UiaProvider::SetFocus() {
  return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : S_OK;
}

HRESULT UiaProvider::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (root == nullptr) return E_POINTER;
  *root = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // Any node can be asked, and each leads to the frame's provider, the only one whose
  // QueryInterface admits to being a root.
  UiaProvider* frame = bridge_->ProviderOf(AccessibleTree::kFrame);
  *root = static_cast<IRawElementProviderFragmentRoot*>(frame);
  return S_OK;
}

HRESULT UiaProvider::ElementProviderFromPoint(double x, double y,
                                              IRawElementProviderFragment** at) {
  if (at == nullptr) return E_POINTER;
  *at = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The cast cuts the fraction off: 120.7 becomes pixel 120.
  const int node = bridge_->NodeAt(static_cast<long>(x), static_cast<long>(y));
  // A hit on the frame itself, or on nothing, leaves null, since the caller already holds the root
  // it asked.
  if (node > AccessibleTree::kFrame) *at = bridge_->ProviderOf(node);
  return S_OK;
}

HRESULT UiaProvider::GetFocus(IRawElementProviderFragment** focus) {
  if (focus == nullptr) return E_POINTER;
  *focus = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const int node = bridge_->Tree().FocusNode();
  // No focus, or focus on the frame alone, is answered with null as well.
  if (node > AccessibleTree::kFrame) *focus = bridge_->ProviderOf(node);
  return S_OK;
}

// --- the patterns ---------------------------------------------------------------

HRESULT UiaProvider::Click() {
  // S_OK means only that the click was posted. The control changes later, on the UI thread, so a
  // state read straight after may still be the old one.
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // Posted, not waited for: the loop does it as the mouse's click.
  return bridge_->Click(node_) ? S_OK : E_FAIL;
}

HRESULT UiaProvider::Toggle() {
  return Click();
}

HRESULT UiaProvider::get_ToggleState(int* state) {
  if (state == nullptr) return E_POINTER;
  const auto lock = Lock();
  // On failure the caller's int is left untouched, so it must look at the result first.
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *state = bridge_->Tree().States(node_).checked ? kToggleOn : kToggleOff;
  return S_OK;
}

HRESULT UiaProvider::Invoke() {
  return Click();
}

HRESULT UiaProvider::Expand() {
  // The state is read through the getter, which gives the lock back before Click takes it again;
  // holding it over both would deadlock off the UI thread.
  int state = kCollapsed;
  const HRESULT hr = get_ExpandCollapseState(&state);
  if (FAILED(hr)) return hr;
  // The title's click opens the menu, as the mouse's does.
  return state == kExpanded ? S_OK : Click();
}

HRESULT UiaProvider::Collapse() {
  int state = kCollapsed;
  const HRESULT hr = get_ExpandCollapseState(&state);
  if (FAILED(hr)) return hr;
  // The same click closes an open menu, so one that is already closed must not be clicked, or it
  // would open.
  return state == kCollapsed ? S_OK : Click();
}

HRESULT UiaProvider::get_ExpandCollapseState(int* state) {
  if (state == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *state = bridge_->Tree().States(node_).expanded ? kExpanded : kCollapsed;
  return S_OK;
}

HRESULT UiaProvider::SetValue(LPCWSTR) {
  // Needs no bridge, since the answer is the same for each node that has the pattern.
  return kInvalidOperation;
}

HRESULT UiaProvider::get_Value(BSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // Copied under the lock, so the text no longer depends on the model while it is converted.
  const std::string text = bridge_->Tree().Text(node_);
  *value = text.empty() ? SysAllocString(L"") : Bstr(text);
  // An empty text has a BSTR of its own, so null here can only mean that making the string failed.
  return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT UiaProvider::get_IsReadOnly(BOOL* read_only) {
  if (read_only == nullptr) return E_POINTER;
  *read_only = TRUE;
  return S_OK;
}

// Call with the lock held and bridge_ checked. The provider comes with a reference that the caller
// must pass on or release; a negative index, the tree's "no such node", gives null.
IRawElementProviderSimple* UiaProvider::Simple(int node) {
  return node < 0 ? nullptr : static_cast<IRawElementProviderSimple*>(bridge_->ProviderOf(node));
}

// Same preconditions as Simple. A count of 0 makes an empty array, not a null one, and nodes may
// then be null as it is not read.
HRESULT UiaProvider::ProviderArray(const int* nodes, int count, SAFEARRAY** out) {
  *out = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(count));
  if (*out == nullptr) return E_OUTOFMEMORY;
  for (LONG i = 0; i < count; ++i) {
    // A negative index gives no provider; its slot stays null and the others keep their places.
    IRawElementProviderSimple* item = Simple(nodes[i]);
    // SafeArrayPutElement takes its own reference.
    if (item != nullptr) SafeArrayPutElement(*out, &i, static_cast<IUnknown*>(item));
    // Drops the reference from Simple; without this each call would leak one per element.
    if (item != nullptr) item->Release();
  }
  return S_OK;
}

HRESULT UiaProvider::GetItem(int row, int column, IRawElementProviderSimple** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const int cell = bridge_->Tree().Cell(node_, row, column);
  // A position the tree has no cell for is the caller's mistake, unlike a missing neighbour in
  // Navigate, which is S_OK with null.
  if (cell < 0) return E_INVALIDARG;
  *item = Simple(cell);
  return S_OK;
}

HRESULT UiaProvider::get_RowCount(int* count) {
  if (count == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *count = bridge_->Tree().TableRows(node_);
  return S_OK;
}

HRESULT UiaProvider::get_ColumnCount(int* count) {
  if (count == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *count = bridge_->Tree().TableColumns(node_);
  return S_OK;
}

HRESULT UiaProvider::GetRowHeaders(SAFEARRAY** headers) {
  if (headers == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The worksheet's rows have no header of their own.
  return ProviderArray(nullptr, 0, headers);
}

HRESULT UiaProvider::GetColumnHeaders(SAFEARRAY** headers) {
  if (headers == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const AccessibleTree& tree = bridge_->Tree();
  std::vector<int> cells;
  // Pushed in column order, so element c of the array is the header of column c.
  for (int c = 0; c < tree.TableColumns(node_); ++c) cells.push_back(tree.HeaderCell(node_, c));
  return ProviderArray(cells.data(), static_cast<int>(cells.size()), headers);
}

HRESULT UiaProvider::get_RowOrColumnMajor(int* major) {
  if (major == nullptr) return E_POINTER;
  *major = kRowMajor;
  return S_OK;
}

HRESULT UiaProvider::get_Row(int* row) {
  if (row == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The tree counts the header as row 0; the grid's rows are below it.
  *row = bridge_->Tree().Node(node_).row - 1;
  return S_OK;
}

HRESULT UiaProvider::get_Column(int* column) {
  if (column == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *column = bridge_->Tree().Node(node_).column;
  return S_OK;
}

HRESULT UiaProvider::get_RowSpan(int* span) {
  if (span == nullptr) return E_POINTER;
  *span = 1;
  return S_OK;
}

HRESULT UiaProvider::get_ColumnSpan(int* span) {
  if (span == nullptr) return E_POINTER;
  *span = 1;
  return S_OK;
}

HRESULT UiaProvider::get_ContainingGrid(IRawElementProviderSimple** grid) {
  if (grid == nullptr) return E_POINTER;
  *grid = nullptr;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *grid = Simple(bridge_->Tree().Node(node_).parent);
  return S_OK;
}

HRESULT UiaProvider::GetRowHeaderItems(SAFEARRAY** headers) {
  if (headers == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // Empty for the same reason as GetRowHeaders, so the table and its cells agree.
  return ProviderArray(nullptr, 0, headers);
}

HRESULT UiaProvider::GetColumnHeaderItems(SAFEARRAY** headers) {
  if (headers == nullptr) return E_POINTER;
  const auto lock = Lock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode& node = bridge_->Tree().Node(node_);
  // Looked up in the cell's own table by its column: a cell in column 2 gets what GetColumnHeaders
  // has at index 2.
  const int header = bridge_->Tree().HeaderCell(node.parent, node.column);
  return ProviderArray(&header, 1, headers);
}

}  // namespace ui::uia
