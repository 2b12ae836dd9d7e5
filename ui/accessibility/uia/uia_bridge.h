// The accessible tree shown to Windows' assistive technology: one MSAA
// object per node, made when a client first asks, each reading the tree
// (and so the controls) when asked; the window's WM_GETOBJECT answered for
// its client area.  Everything here runs on the UI thread: WM_GETOBJECT in
// the window procedure, and the calls of clients in other processes as COM
// hands them to the UI thread's apartment while the loop waits for events.
#pragma once

#include <memory>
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
// clang-format on

namespace ui::uia {

class MsaaObject;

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
  // A click on the node's component, queued for the loop as the mouse's
  // own (the calls come on the UI thread, which cannot wait for itself).
  bool Click(int node);
  // The MSAA child id a WinEvent names the node by.
  static LONG ChildId(int node) { return -(node + 1); }

 private:
  // Loads oleacc and joins COM on the first request: never before a client
  // asks.
  bool Ready();
  void Notify(DWORD event, int node);

  TApplication& application_;
  AccessibleTree tree_;
  OleaccApi oleacc_;
  bool tried_ = false;
  bool ready_ = false;
  bool com_joined_ = false;
  HWND window_ = nullptr;
  std::vector<MsaaObject*> objects_;  // per node, each holding one reference
};

}  // namespace ui::uia
