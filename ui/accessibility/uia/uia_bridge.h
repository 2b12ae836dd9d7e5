// The accessible tree shown to Windows' assistive technology: one MSAA
// object and one UI Automation provider per node, made when a client first
// asks, each reading the tree (and so the controls) when asked; the
// window's WM_GETOBJECT answered for its client area (MSAA) and as UI
// Automation's root.
//
// MSAA runs on the UI thread: WM_GETOBJECT in the window procedure, and
// the calls of clients in other processes as COM hands them to the UI
// thread's apartment while the loop waits for events.  UI Automation calls
// the providers from threads of its own (they do not ask for COM
// threading: with it Wine 8 waits for the UI thread inside WM_GETOBJECT);
// there each call takes the application's model lock (on the UI thread,
// the controls' one writer, none is needed, and none may be taken: UI
// Automation may call back while an event raised under it).  Under
// Wine 8 the process keeps COM's registration of the interfaces clients
// call (rpc_registration_pin.h), without which a client's release could
// hang the window.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

// The project's headers before the system's, whose macros (RGB,
// ANSI_CHARSET) would rename theirs.
#include "ui/accessibility/accessible_tree.h"
#include "ui/accessibility/change_listener.h"
#include "ui/accessibility/object_requests.h"
#include "ui/application.h"
// clang-format off
#include <windows.h>
#include "ui/accessibility/uia/oleacc_api.h"
#include "ui/accessibility/uia/rpc_registration_pin.h"
#include "ui/accessibility/uia/uiacore_api.h"
// clang-format on

namespace ui::uia {

class MsaaObject;
class UiaProvider;

class Bridge : public ObjectRequests, public ChangeListener {
 public:
  Bridge(TApplication& application, AccessibleTree tree);
  // Disconnects every object from its clients (who get
  // CO_E_OBJNOTCONNECTED from then on).
  ~Bridge() override;

  bool Answer(void* window, std::uintptr_t wparam, std::intptr_t lparam,
              std::intptr_t& result) override;
  void CaptionChanged(const TComponent& component, const std::string& before) override;
  void StateChanged(const TComponent& component) override;
  void FocusChanged(const TComponent& component) override;

  const AccessibleTree& Tree() const { return tree_; }
  // The node's object, made on first use; a reference the caller owns.
  IDispatch* ObjectOf(int node);
  // The window's own object, parent of the frame; nullptr if none.
  IDispatch* WindowObject();
  // The node's UI Automation provider, made on first use; a reference the
  // caller owns.  From any thread.
  UiaProvider* ProviderOf(int node);
  // The window's own provider, the frame's host; a reference the caller
  // owns, or nullptr.
  IRawElementProviderSimple* WindowProvider();
  // The deepest node shown at the screen point (device pixels), or -1.
  // Reads the controls: under the read lock.
  int NodeAt(long x, long y) const;
  // A click on the node's component, queued for the loop as the mouse's
  // own (the calls come on the UI thread, which cannot wait for itself,
  // or on UI Automation's).
  bool Click(int node);
  // The MSAA child id a WinEvent names the node by.
  static LONG ChildId(int node) { return -(node + 1); }

 private:
  // Loads oleacc and joins COM on the first request: never before a client
  // asks.
  bool Ready();
  // Loads uiautomationcore on the first request of a UIA client.
  bool ReadyForUia();
  void Notify(DWORD event, int node);
  // UI Automation's events, only while a client listens.
  bool UiaListening();
  void RaiseProperty(int node, PROPERTYID property, VARIANT now);
  void RaiseText(int node, PROPERTYID property, const std::string& text);

  TApplication& application_;
  AccessibleTree tree_;
  DWORD ui_thread_;
  OleaccApi oleacc_;
  UiaCoreApi uiacore_;
  RpcRegistrationPin pins_;
  bool tried_ = false;
  bool ready_ = false;
  bool uia_tried_ = false;
  bool uia_ready_ = false;
  bool com_joined_ = false;
  HWND window_ = nullptr;
  IRawElementProviderSimple* window_host_ = nullptr;
  std::vector<MsaaObject*> objects_;  // per node, each holding one reference
  // Made on any thread: a lock of their own.
  std::mutex providers_mutex_;
  std::vector<UiaProvider*> providers_;
};

}  // namespace ui::uia
