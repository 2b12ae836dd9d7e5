#include "ui/accessibility/uia/uia_bridge.h"

#include "ui/accessibility/uia/msaa_object.h"

namespace ui::uia {

Bridge::Bridge(TApplication& application, AccessibleTree tree)
    : application_(application), tree_(std::move(tree)), objects_(tree_.Nodes().size()) {}

Bridge::~Bridge() {
  for (MsaaObject* object : objects_) {
    if (object == nullptr) continue;
    object->Disconnect();
    CoDisconnectObject(static_cast<IAccessible*>(object), 0);
    object->Release();
  }
  if (com_joined_) CoUninitialize();
}

bool Bridge::Ready() {
  if (!tried_) {
    tried_ = true;
    // The UI thread's apartment, where COM hands it the clients' calls;
    // SDL may have joined one already.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    com_joined_ = SUCCEEDED(joined);
    ready_ = (com_joined_ || joined == RPC_E_CHANGED_MODE) && oleacc_.Load();
  }
  return ready_;
}

bool Bridge::Answer(void* window, std::uintptr_t wparam, std::intptr_t lparam,
                    std::intptr_t& result) {
  // The object id travels in the low 32 bits, signed.
  const auto id = static_cast<LONG>(static_cast<DWORD>(lparam));
  if (id != OBJID_CLIENT || !Ready()) return false;
  window_ = static_cast<HWND>(window);
  IDispatch* frame = ObjectOf(AccessibleTree::kFrame);
  const LRESULT answer = oleacc_.LresultFromObject(kIidIAccessible, wparam, frame);
  frame->Release();
  if (answer < 0) return false;
  result = answer;
  return true;
}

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

bool Bridge::Click(int node) {
  InputEvent e;
  e.kind = InputEvent::Kind::Invoke;
  e.target = tree_.Node(node).component;
  return e.target != nullptr && application_.Post(e);
}

void Bridge::Notify(DWORD event, int node) {
  // Only once a client has asked: before that nobody could listen.
  if (ready_ && window_ != nullptr && node >= 0) {
    NotifyWinEvent(event, window_, OBJID_CLIENT, ChildId(node));
  }
}

void Bridge::CaptionChanged(const TComponent& component, const std::string& /*before*/) {
  const int node = tree_.Find(component);
  Notify(EVENT_OBJECT_NAMECHANGE, node);
  if (node >= 0 && tree_.Node(node).role == AccessibleRole::Label) {
    Notify(EVENT_OBJECT_VALUECHANGE, node);
  }
  for (const int reader : tree_.Readers(component)) {
    Notify(EVENT_OBJECT_DESCRIPTIONCHANGE, reader);
  }
}

void Bridge::StateChanged(const TComponent& component) {
  const int node = tree_.Find(component);
  Notify(EVENT_OBJECT_STATECHANGE, node);
  if (node >= 0 && tree_.Node(node).role == AccessibleRole::Menu) {
    Notify(tree_.States(node).expanded ? EVENT_SYSTEM_MENUPOPUPSTART : EVENT_SYSTEM_MENUPOPUPEND,
           node);
  }
}

void Bridge::FocusChanged(const TComponent& /*component*/) {
  Notify(EVENT_OBJECT_FOCUS, tree_.FocusNode());
}

}  // namespace ui::uia
