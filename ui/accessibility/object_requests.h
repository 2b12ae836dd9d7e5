// Windows asks a window for its accessible object with WM_GETOBJECT, in the
// window procedure, which belongs to the desktop rules; the accessibility
// bridge answers.  The two meet here, each in its own room: the bridge
// hands its answerer to the windows of the UI thread by sending them the
// message named below, and a window whose rules hear it passes each
// WM_GETOBJECT on to it from then on.
#pragma once

#include <cstdint>

namespace ui {

class ObjectRequests {
 public:
  virtual ~ObjectRequests() = default;
  // On the UI thread, from the window procedure of `window` (an HWND): true
  // with WM_GETOBJECT's answer in `result`, false to leave the request to
  // the default.
  virtual bool Answer(void* window, std::uintptr_t wparam, std::intptr_t lparam,
                      std::intptr_t& result) = 0;
};

// The message's name, registered under the program's name
// ("<name>.object_requests"): wparam 0, lparam the ObjectRequests* (0 takes
// it back); a window that passes the requests on returns 1.
inline constexpr const char* kObjectRequestsMessage = "object_requests";

}  // namespace ui
