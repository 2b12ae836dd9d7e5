// The bridge first: its project headers come before the system's.
#include "ui/accessibility/uia/uia_bridge.h"
// clang-format off
#include "ui/accessibility/uia/uia_provider.h"
// clang-format on

#include <string>

namespace ui::uia {
namespace {

// UI Automation's control types (mingw-w64 10 leaves them out).
enum ControlType : long {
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

long ControlTypeOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::ToggleButton:
      return kButton;
    case AccessibleRole::Image:
      return kImage;
    case AccessibleRole::MenuBar:
      return kMenuBar;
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
    default:
      return kPane;
  }
}

void SetString(VARIANT* value, const std::string& utf8) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (text == nullptr) return;
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text, length);
  value->vt = VT_BSTR;
  value->bstrVal = text;
}

void SetBool(VARIANT* value, bool on) {
  value->vt = VT_BOOL;
  value->boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetInt(VARIANT* value, long number) {
  value->vt = VT_I4;
  value->lVal = number;
}

// UIA's toggle and expand states, as the TogglePattern's and
// ExpandCollapsePattern's properties tell them.
constexpr long kToggleOff = 0, kToggleOn = 1;
constexpr long kCollapsed = 0, kExpanded = 1;

}  // namespace

HRESULT UiaProvider::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRawElementProviderSimple)) {
    *object = static_cast<IRawElementProviderSimple*>(this);
  } else if (IsEqualIID(riid, IID_IRawElementProviderFragment)) {
    *object = static_cast<IRawElementProviderFragment*>(this);
  } else if (IsEqualIID(riid, IID_IRawElementProviderFragmentRoot) &&
             node_ == AccessibleTree::kFrame) {
    *object = static_cast<IRawElementProviderFragmentRoot*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG UiaProvider::AddRef() {
  return ++references_;
}

ULONG UiaProvider::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT UiaProvider::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  // Called on UI Automation's own thread (each call takes the model lock):
  // with UseComThreading Wine 8 waits for the UI thread inside
  // WM_GETOBJECT and hangs.
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT UiaProvider::GetPatternProvider(PATTERNID, IUnknown** provider) {
  if (provider == nullptr) return E_POINTER;
  *provider = nullptr;
  const auto lock = application_.ModelLock();
  return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : S_OK;
}

HRESULT UiaProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  const auto lock = application_.ModelLock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const AccessibleTree& tree = bridge_->Tree();
  const AccessibleNode& node = tree.Node(node_);
  const AccessibleStates states = tree.States(node_);
  switch (property) {
    case UIA_NamePropertyId:
      SetString(value, tree.Name(node_));
      break;
    case UIA_ControlTypePropertyId:
      SetInt(value, ControlTypeOf(node.role));
      break;
    case UIA_HelpTextPropertyId:
      SetString(value, tree.Description(node_));
      break;
    case UIA_IsKeyboardFocusablePropertyId:
      SetBool(value, states.focusable);
      break;
    case UIA_HasKeyboardFocusPropertyId:
      SetBool(value, states.focused);
      break;
    case UIA_IsOffscreenPropertyId:
      SetBool(value, !states.showing);
      break;
    case UIA_IsEnabledPropertyId:
    case UIA_IsControlElementPropertyId:
    case UIA_IsContentElementPropertyId:
      SetBool(value, true);
      break;
    case UIA_ToggleToggleStatePropertyId:
      if (node.role == AccessibleRole::ToggleButton) {
        SetInt(value, states.checked ? kToggleOn : kToggleOff);
      }
      break;
    case UIA_ExpandCollapseExpandCollapseStatePropertyId:
      if (node.role == AccessibleRole::Menu)
        SetInt(value, states.expanded ? kExpanded : kCollapsed);
      break;
    case UIA_ValueValuePropertyId:
      if (node.role == AccessibleRole::Label || node.row >= 0) SetString(value, tree.Text(node_));
      break;
    default:
      break;
  }
  return S_OK;
}

HRESULT UiaProvider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (host == nullptr) return E_POINTER;
  *host = nullptr;
  const auto lock = application_.ModelLock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The frame is the window's client: its host is the window's own.
  return node_ == AccessibleTree::kFrame ? bridge_->WindowProvider(host) : S_OK;
}

HRESULT UiaProvider::Navigate(NavigateDirection direction, IRawElementProviderFragment** to) {
  if (to == nullptr) return E_POINTER;
  *to = nullptr;
  const auto lock = application_.ModelLock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const AccessibleTree& tree = bridge_->Tree();
  const AccessibleNode& node = tree.Node(node_);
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
      if (node_ == AccessibleTree::kFrame || node.parent < 0) break;
      const auto& siblings = tree.Node(node.parent).children;
      const int i = node.index_in_parent + (direction == NavigateDirection_NextSibling ? 1 : -1);
      if (i >= 0 && i < static_cast<int>(siblings.size())) {
        next = siblings[static_cast<std::size_t>(i)];
      }
      break;
    }
  }
  if (next >= 0) *to = bridge_->ProviderOf(next);
  return S_OK;
}

HRESULT UiaProvider::GetRuntimeId(SAFEARRAY** id) {
  if (id == nullptr) return E_POINTER;
  *id = nullptr;
  const auto lock = application_.ModelLock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The frame's comes from its host window; the others are the node's
  // index after kUiaAppendRuntimeId.
  if (node_ == AccessibleTree::kFrame) return S_OK;
  *id = SafeArrayCreateVector(VT_I4, 0, 2);
  if (*id == nullptr) return E_OUTOFMEMORY;
  LONG values[2] = {kUiaAppendRuntimeId, node_};
  for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(*id, &i, &values[i]);
  return S_OK;
}

HRESULT UiaProvider::get_BoundingRectangle(UiaRect* rect) {
  if (rect == nullptr) return E_POINTER;
  *rect = {};
  const auto lock = application_.ModelLock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  if (!bridge_->Tree().States(node_).showing) return S_OK;
  const TRect r = bridge_->Tree().ScreenRect(node_);
  *rect = {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.Width()),
           static_cast<double>(r.Height())};
  return S_OK;
}

HRESULT UiaProvider::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (roots == nullptr) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

HRESULT UiaProvider::SetFocus() {
  const auto lock = application_.ModelLock();
  return bridge_ == nullptr ? CO_E_OBJNOTCONNECTED : S_OK;
}

HRESULT UiaProvider::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (root == nullptr) return E_POINTER;
  *root = nullptr;
  const auto lock = application_.ModelLock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  IRawElementProviderFragment* frame = bridge_->ProviderOf(AccessibleTree::kFrame);
  const HRESULT hr =
      frame->QueryInterface(IID_IRawElementProviderFragmentRoot, reinterpret_cast<void**>(root));
  frame->Release();
  return hr;
}

HRESULT UiaProvider::ElementProviderFromPoint(double x, double y,
                                              IRawElementProviderFragment** at) {
  if (at == nullptr) return E_POINTER;
  *at = nullptr;
  const auto lock = application_.ModelLock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const int node = bridge_->NodeAt(static_cast<long>(x), static_cast<long>(y));
  if (node > AccessibleTree::kFrame) *at = bridge_->ProviderOf(node);
  return S_OK;
}

HRESULT UiaProvider::GetFocus(IRawElementProviderFragment** focus) {
  if (focus == nullptr) return E_POINTER;
  *focus = nullptr;
  const auto lock = application_.ModelLock();
  if (bridge_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const int node = bridge_->Tree().FocusNode();
  if (node > AccessibleTree::kFrame) *focus = bridge_->ProviderOf(node);
  return S_OK;
}

}  // namespace ui::uia
