// One node of the accessible tree as a UI Automation provider: a simple
// provider and a fragment, the frame also the fragment root, every answer
// read from the tree when asked.  Properties only: the control patterns
// (Toggle, Invoke, ExpandCollapse, Value, Grid) are not offered yet; their
// states are told as properties.  UI Automation calls from a thread of its
// own: every call reads under the application's model lock.
#pragma once

#include <atomic>

#include "ui/accessibility/uia/uiacore_api.h"
#include "ui/application.h"

namespace ui::uia {

class Bridge;

class UiaProvider : public IRawElementProviderSimple,
                    public IRawElementProviderFragment,
                    public IRawElementProviderFragmentRoot {
 public:
  UiaProvider(TApplication& application, Bridge& bridge, int node)
      : application_(application), bridge_(&bridge), node_(node) {}
  // Under the model lock: every call fails from now on.
  void Disconnect() { bridge_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;
  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                     IRawElementProviderFragment** to) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override;
  // IRawElementProviderFragmentRoot
  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                     IRawElementProviderFragment** at) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** focus) override;

 private:
  virtual ~UiaProvider() = default;

  TApplication& application_;  // outlives the bridge
  Bridge* bridge_;
  int node_;
  std::atomic<ULONG> references_ = 1;
};

}  // namespace ui::uia
