#include "ui/accessibility/uia/rpc_registration_pin.h"

#include <algorithm>

namespace ui::uia {
namespace {

// What the stub of a pinned interface holds: it answers the interface but
// is never called, as nobody ever reads the marshal.
class StandIn : public IUnknown {
 public:
  explicit StandIn(const IID& iid) : iid_(iid) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, iid_)) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }

 private:
  virtual ~StandIn() = default;
  IID iid_;
  LONG references_ = 1;
};

}  // namespace

bool RpcRegistrationPin::Pin(const IID& iid) {
  const auto same = [&](const IID& other) { return IsEqualIID(iid, other) != 0; };
  if (std::any_of(pinned_.begin(), pinned_.end(), same)) return true;
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
  auto* object = new StandIn(iid);
  const HRESULT hr =
      CoMarshalInterface(stream, iid, object, MSHCTX_LOCAL, nullptr, MSHLFLAGS_TABLESTRONG);
  object->Release();
  // A table-strong marshal lives in COM until its data is released, which
  // nothing does: the stream that carries the data can go.
  stream->Release();
  if (FAILED(hr)) return false;
  pinned_.push_back(iid);
  return true;
}

}  // namespace ui::uia
