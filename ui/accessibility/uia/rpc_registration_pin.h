// Keeps COM's registration of an interface with the RPC runtime for the
// life of the process, so that it is never unregistered.
//
// Wine 8 unregisters an interface from rpcrt4 when the last stub of it in
// the process goes (combase's rpc_unregister_interface), waiting for the
// calls on it to end while it holds the lock that every marshal takes.
// RpcServerUnregisterIf reads the count of calls, then makes the event
// the last call is to set: a call that ends between the two sets nothing,
// and the wait never ends.  A UI Automation client under Wine releases the
// stubs of the providers Wine wraps ours in right after each call, so a
// loaded machine hit this within seconds: the release waited for ever, and
// the next WM_GETOBJECT on the UI thread waited for the lock behind it.
// One table-strong marshal of each interface keeps its count of stubs
// above zero, so the unregistering never runs.  On Windows it costs one
// idle stub per interface (or nothing, where the interface is unknown).
#pragma once

#include <objbase.h>

#include <vector>

namespace ui::uia {

class RpcRegistrationPin {
 public:
  RpcRegistrationPin() = default;
  RpcRegistrationPin(const RpcRegistrationPin&) = delete;
  RpcRegistrationPin& operator=(const RpcRegistrationPin&) = delete;
  // The marshals are left in place: releasing them is what could hang.
  ~RpcRegistrationPin() = default;

  // Marshals a stand-in object as `iid`, table-strong, in the calling
  // thread's apartment, and never releases the marshal; false if COM does
  // not know the interface.  Each interface once.
  bool Pin(const IID& iid);

 private:
  std::vector<IID> pinned_;
};

// The interfaces Wine's UI Automation marshals between the processes:
// its node and the provider it wraps ours in (dlls/uiautomationcore's
// uia_classes.idl).
inline constexpr IID kIidWineUiaNode = {
    0xbccb6799, 0xd831, 0x4057, {0xbd, 0x50, 0x64, 0x25, 0x82, 0x3f, 0xf1, 0xa3}};
inline constexpr IID kIidWineUiaProvider = {
    0x57865755, 0x6c05, 0x4522, {0x98, 0xdf, 0x4c, 0xa6, 0x58, 0xb7, 0x68, 0xef}};

}  // namespace ui::uia
