// One node of the accessible tree as a UI Automation provider: a simple
// provider and a fragment (the frame also the fragment root), and the
// control patterns of its role, every answer read from the tree when asked:
//   D, C, R (toggle buttons)      Toggle
//   Q1..Q8 (texts with a level)   Value, read-only
//   "Файл" (a menu)               ExpandCollapse
//   "Выход" (a menu item)         Invoke
//   the worksheet (a table)       Grid and Table; its cells GridItem and
//                                 TableItem
// The provider is each of its patterns itself.  UI Automation calls from
// threads of its own (no COM threading: see uia_bridge.h), where each
// call takes the application's model lock; the actions go to the UI
// thread as the mouse's own.
#pragma once

#include <atomic>
#include <mutex>

#include "ui/application.h"
// clang-format off
#include "ui/accessibility/uia/uia_patterns.h"
#include "ui/accessibility/uia/uiacore_api.h"
// clang-format on

namespace ui::uia {

class Bridge;

class UiaProvider : public IRawElementProviderSimple,
                    public IRawElementProviderFragment,
                    public IRawElementProviderFragmentRoot,
                    public IToggleProvider,
                    public IInvokeProvider,
                    public IExpandCollapseProvider,
                    public IValueProvider,
                    public IGridProvider,
                    public ITableProvider,
                    public IGridItemProvider,
                    public ITableItemProvider {
 public:
  UiaProvider(TApplication& application, Bridge& bridge, int node, DWORD ui_thread)
      : application_(application), bridge_(&bridge), node_(node), ui_thread_(ui_thread) {}
  // Under the model lock: every call fails from now on.
  void Disconnect() { bridge_ = nullptr; }
  // Whether this node's role has the pattern (with the bridge there).
  bool HasPattern(PATTERNID pattern) const;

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
  // IToggleProvider
  HRESULT STDMETHODCALLTYPE Toggle() override;
  HRESULT STDMETHODCALLTYPE get_ToggleState(int* state) override;
  // IInvokeProvider
  HRESULT STDMETHODCALLTYPE Invoke() override;
  // IExpandCollapseProvider
  HRESULT STDMETHODCALLTYPE Expand() override;
  HRESULT STDMETHODCALLTYPE Collapse() override;
  HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(int* state) override;
  // IValueProvider
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) override;
  // IGridProvider
  HRESULT STDMETHODCALLTYPE GetItem(int row, int column, IRawElementProviderSimple** item) override;
  HRESULT STDMETHODCALLTYPE get_RowCount(int* count) override;
  HRESULT STDMETHODCALLTYPE get_ColumnCount(int* count) override;
  // ITableProvider
  HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** headers) override;
  HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** headers) override;
  HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(int* major) override;
  // IGridItemProvider
  HRESULT STDMETHODCALLTYPE get_Row(int* row) override;
  HRESULT STDMETHODCALLTYPE get_Column(int* column) override;
  HRESULT STDMETHODCALLTYPE get_RowSpan(int* span) override;
  HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* span) override;
  HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** grid) override;
  // ITableItemProvider
  HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** headers) override;
  HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** headers) override;

 private:
  virtual ~UiaProvider() = default;
  // The model lock, off the UI thread; every call takes it before it
  // looks at the bridge, which goes under it.
  std::unique_lock<std::mutex> Lock() const;
  // The node's simple provider, as the grid's answers give it.
  IRawElementProviderSimple* Simple(int node);
  // The nodes' simple providers as a SAFEARRAY of VT_UNKNOWN.
  HRESULT ProviderArray(const int* nodes, int count, SAFEARRAY** out);
  // A click on the node, if the bridge is still there.
  HRESULT Click();

  TApplication& application_;  // outlives the bridge
  Bridge* bridge_;
  int node_;
  DWORD ui_thread_;
  std::atomic<ULONG> references_ = 1;
};

}  // namespace ui::uia
