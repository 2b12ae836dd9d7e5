/*
 * Answers the window's WM_GETOBJECT and reports changes of the controls, over one tree whose node
 * numbers index both the MSAA objects and the UI Automation providers. A request enters at Answer,
 * which has Ready or ReadyForUia load what it needs, then hands out the frame, from which clients
 * reach the other nodes. A change comes in by component, is mapped to a node and leaves as a
 * WinEvent through Notify, then as a UI Automation event if a client listens. Until a request has
 * made the bridge ready, both ways out stay silent.
 */
#include "ui/accessibility/uia/uia_bridge.h"

#include <string>

#include "ui/accessibility/uia/bstr.h"
#include "ui/accessibility/uia/msaa_object.h"
#include "ui/accessibility/uia/uia_ids.h"
#include "ui/accessibility/uia/uia_provider.h"

namespace ui::uia {
namespace {

VARIANT Int(int number) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = number;
  return v;
}

}  // namespace

// Must run on the UI thread, whose id each provider is given. The vectors start with null slots
// and are sized from tree_, declared before them, as the parameter has been moved from.
Bridge::Bridge(TApplication& application, AccessibleTree tree)
    : application_(application),
      tree_(std::move(tree)),
      ui_thread_(GetCurrentThreadId()),
      objects_(tree_.Nodes().size()),
      providers_(tree_.Nodes().size()) {}

Bridge::~Bridge() {
  for (MsaaObject* object : objects_) {
    if (object == nullptr) continue;
    // A client's reference can keep the object alive after the bridge, so its back pointer is
    // cleared before the bridge's own reference goes.
    object->Disconnect();
    CoDisconnectObject(static_cast<IAccessible*>(object), 0);
    object->Release();
  }
  {
    // Calls in flight finish first; later ones find no bridge.
    const auto lock = application_.ModelLock();
    const std::lock_guard made(providers_mutex_);
    for (UiaProvider* provider : providers_) {
      if (provider != nullptr) provider->Disconnect();
    }
  }
  // Both locks are dropped by now: provider calls on UI Automation's threads take the model lock.
  if (uiacore_.UiaDisconnectAllProviders != nullptr) uiacore_.UiaDisconnectAllProviders();
  for (UiaProvider* provider : providers_) {
    if (provider != nullptr) provider->Release();
  }
  if (window_host_ != nullptr) window_host_->Release();
  // Last, after the COM references above are released, and only to balance a join that succeeded.
  if (com_joined_) CoUninitialize();
}

bool Bridge::Ready() {
  if (!tried_) {
    tried_ = true;
    // The UI thread's apartment, where COM hands it the clients' calls;
    // SDL may have joined one already.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE (already joined in this mode) counts as success and must be balanced too.
    // RPC_E_CHANGED_MODE means the thread has COM in the other mode: usable, but with no
    // CoUninitialize owed.
    com_joined_ = SUCCEEDED(joined);
    ready_ = (com_joined_ || joined == RPC_E_CHANGED_MODE) && oleacc_.Load();
    // The interfaces MSAA clients call; the pins are COM's, whatever
    // happens to the objects.
    if (ready_) {
      pins_.Pin(kIidIAccessible);
      pins_.Pin(IID_IDispatch);
    }
  }
  return ready_;
}

bool Bridge::ReadyForUia() {
  if (!uia_tried_) {
    uia_tried_ = true;
    // A failure is remembered like a success, including one of Ready, so later requests don't try
    // again.
    uia_ready_ = Ready() && uiacore_.Load();
    if (uia_ready_) {
      // Interfaces of Wine's own, unknown to Windows (where Pin says no).
      pins_.Pin(kIidWineUiaNode);
      pins_.Pin(kIidWineUiaProvider);
    }
  }
  return uia_ready_;
}

bool Bridge::Answer(void* window, std::uintptr_t wparam, std::intptr_t lparam,
                    std::intptr_t& result) {
  // The object id travels in the low 32 bits, signed.
  const auto id = static_cast<LONG>(static_cast<DWORD>(lparam));
  // Kept for whatever id was asked, since WindowObject and Notify need the window later.
  window_ = static_cast<HWND>(window);
  if (id == kUiaRootObjectId && ReadyForUia()) {
    // The frame's host, made here once on the UI thread.
    if (window_host_ == nullptr) uiacore_.UiaHostProviderFromHwnd(window_, &window_host_);
    UiaProvider* frame = ProviderOf(AccessibleTree::kFrame);
    result = uiacore_.UiaReturnRawElementProvider(window_, wparam, lparam,
                                                  static_cast<IRawElementProviderSimple*>(frame));
    frame->Release();
    return true;
  }
  // An lparam of 0xFFFFFFFC gives -4, OBJID_CLIENT, whether or not it was sign-extended to 64
  // bits. A root request that found UI Automation not ready also ends here, with false.
  if (id != OBJID_CLIENT || !Ready()) return false;
  IDispatch* frame = ObjectOf(AccessibleTree::kFrame);
  const LRESULT answer = oleacc_.LresultFromObject(kIidIAccessible, wparam, frame);
  frame->Release();
  // A negative answer is a failed HRESULT; result is left untouched.
  if (answer < 0) return false;
  result = answer;
  return true;
}

// A new object starts with one reference, which the vector keeps; AddRef makes it two, the second
// being the caller's. There is no lock, as MSAA stays on the UI thread.
IDispatch* Bridge::ObjectOf(int node) {
  MsaaObject*& object = objects_[static_cast<std::size_t>(node)];
  if (object == nullptr) object = new MsaaObject(*this, node);
  object->AddRef();
  return object;
}

IDispatch* Bridge::WindowObject() {
  void* object = nullptr;
  if (window_ == nullptr ||
      FAILED(oleacc_.CreateStdAccessibleObject(window_, OBJID_WINDOW, IID_IDispatch, &object))) {
    return nullptr;
  }
  return static_cast<IDispatch*>(object);
}

UiaProvider* Bridge::ProviderOf(int node) {
  // Two threads asking for the same node at once would otherwise each make a provider, and one
  // would be lost.
  const std::lock_guard made(providers_mutex_);
  UiaProvider*& provider = providers_[static_cast<std::size_t>(node)];
  if (provider == nullptr) provider = new UiaProvider(application_, *this, node, ui_thread_);
  provider->AddRef();
  return provider;
}

IRawElementProviderSimple* Bridge::WindowProvider() {
  if (window_host_ != nullptr) window_host_->AddRef();
  return window_host_;
}

int Bridge::NodeAt(long x, long y) const {
  const auto inside = [&](int n) {
    const TRect r = tree_.ScreenRect(n);
    // Right and bottom are exclusive: a rectangle from 10 to 20 holds 10 to 19, so neighbours that
    // touch share no pixel.
    return tree_.States(n).showing && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  };
  if (!inside(AccessibleTree::kFrame)) return -1;
  int at = AccessibleTree::kFrame;
  // Each pass goes down one level, to the first child that holds the point, and the search ends
  // where none does. A child not showing is skipped with all below it.
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (const int c : tree_.Node(at).children) {
      if (inside(c)) {
        at = c;
        deeper = true;
        break;
      }
    }
  }
  return at;
}

// True means the event was accepted for the queue, not that the click has been handled. A node
// without a component gives false.
bool Bridge::Click(int node) {
  InputEvent e;
  e.kind = InputEvent::Kind::Invoke;
  e.target = tree_.Node(node).component;
  return e.target != nullptr && application_.Post(e);
}

void Bridge::Notify(DWORD event, int node) {
  // Only once a client has asked: before that nobody could listen.
  if (ready_ && window_ != nullptr && node >= 0) {
    // Node 0 goes out as -1 and node 4 as -5, so an id never collides with CHILDID_SELF (0) or the
    // child numbers counted from 1.
    NotifyWinEvent(event, window_, OBJID_CLIENT, ChildId(node));
  }
}

bool Bridge::UiaListening() {
  // The order matters: the function is called only once uiacore_ has loaded.
  return uia_ready_ && uiacore_.UiaClientsAreListening();
}

// Takes over `now` and clears it at the end, which frees the string RaiseText allocates; a caller
// must not use it afterwards. Call only when UiaListening is true.
void Bridge::RaiseProperty(int node, PROPERTYID property, VARIANT now) {
  VARIANT before;
  VariantInit(&before);  // not kept: the controls hold only the new state
  UiaProvider* provider = ProviderOf(node);
  uiacore_.UiaRaiseAutomationPropertyChangedEvent(static_cast<IRawElementProviderSimple*>(provider),
                                                  property, before, now);
  provider->Release();
  VariantClear(&now);
}

void Bridge::RaiseText(int node, PROPERTYID property, const std::string& text) {
  VARIANT now;
  VariantInit(&now);
  now.vt = VT_BSTR;
  now.bstrVal = Bstr(text);
  RaiseProperty(node, property, now);
}

void Bridge::CaptionChanged(const TComponent& component, const std::string& /*before*/) {
  const int node = tree_.Find(component);
  Notify(EVENT_OBJECT_NAMECHANGE, node);
  const bool label = node >= 0 && tree_.Node(node).role == AccessibleRole::Label;
  if (label) Notify(EVENT_OBJECT_VALUECHANGE, node);
  // Nodes whose description depends on this component are told even when the component has no node
  // itself.
  const std::vector<int> readers = tree_.Readers(component);
  for (const int reader : readers) Notify(EVENT_OBJECT_DESCRIPTIONCHANGE, reader);
  if (!UiaListening()) return;
  if (node >= 0) {
    RaiseText(node, kNameProperty, tree_.Name(node));
    // A label's caption is also its value, so one change raises both properties.
    if (label) RaiseText(node, kValueProperty, tree_.Text(node));
  }
  for (const int reader : readers) RaiseText(reader, kHelpTextProperty, tree_.Description(reader));
}

void Bridge::StateChanged(const TComponent& component) {
  const int node = tree_.Find(component);
  Notify(EVENT_OBJECT_STATECHANGE, node);
  if (node < 0) return;
  const AccessibleRole role = tree_.Node(node).role;
  const AccessibleStates states = tree_.States(node);
  if (role == AccessibleRole::Menu) {
    // Sent on top of the plain state change, with the direction read from the menu's present
    // state.
    Notify(states.expanded ? EVENT_SYSTEM_MENUPOPUPSTART : EVENT_SYSTEM_MENUPOPUPEND, node);
  }
  if (!UiaListening()) return;
  if (role == AccessibleRole::ToggleButton) {
    RaiseProperty(node, kToggleStateProperty, Int(states.checked ? kToggleOn : kToggleOff));
  } else if (role == AccessibleRole::Menu) {
    RaiseProperty(node, kExpandCollapseStateProperty,
                  Int(states.expanded ? kExpanded : kCollapsed));
  }
}

void Bridge::FocusChanged(const TComponent& /*component*/) {
  // The tree is asked which node has the focus, whatever component was reported; with -1 no event
  // goes out.
  const int node = tree_.FocusNode();
  Notify(EVENT_OBJECT_FOCUS, node);
  if (node < 0 || !UiaListening()) return;
  UiaProvider* provider = ProviderOf(node);
  uiacore_.UiaRaiseAutomationEvent(static_cast<IRawElementProviderSimple*>(provider),
                                   kFocusChangedEvent);
  provider->Release();
}

}  // namespace ui::uia
