// UI Automation's control pattern interfaces the providers offer, as the
// system defines them (UIAutomationCore.idl): mingw-w64 10 declares none of
// them.  The method order is the interfaces' vtables.
#pragma once

#include <windows.h>
// clang-format off
#include <uiautomationcore.h>
// clang-format on

namespace ui::uia {

// QueryInterface compares these ids with the one a caller asks for, so each must match the
// system's bit for bit: one wrong digit and that pattern ends in E_NOINTERFACE, though
// GetPatternProvider still offers it.
inline constexpr IID kIidInvokeProvider = {
    0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};
inline constexpr IID kIidToggleProvider = {
    0x56d00bd0, 0xc4f4, 0x433c, {0xa8, 0x36, 0x1a, 0x52, 0xa5, 0x7e, 0x08, 0x92}};
inline constexpr IID kIidValueProvider = {
    0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
inline constexpr IID kIidExpandCollapseProvider = {
    0xd847d3a5, 0xcab0, 0x4a98, {0x8c, 0x32, 0xec, 0xb4, 0x5c, 0x59, 0xad, 0x24}};
inline constexpr IID kIidGridProvider = {
    0xb17d6187, 0x0907, 0x464b, {0xa1, 0x68, 0x0e, 0xf1, 0x7a, 0x15, 0x72, 0xb1}};
inline constexpr IID kIidGridItemProvider = {
    0xd02541f1, 0xfb81, 0x4d64, {0xae, 0x32, 0xf5, 0x20, 0xf8, 0xa6, 0xdb, 0xd1}};
inline constexpr IID kIidTableProvider = {
    0x9c860395, 0x97b3, 0x490a, {0xb5, 0x2a, 0x85, 0x8c, 0xc2, 0x2a, 0xf1, 0x66}};
inline constexpr IID kIidTableItemProvider = {
    0xb9734fa6, 0x771f, 0x4d78, {0x9c, 0x90, 0x25, 0x17, 0x99, 0x93, 0x49, 0xcd}};

// The pattern ids GetPatternProvider is asked with.
enum PatternId : PATTERNID {
  // A client names a pattern by this number first, then asks the object it gets for the interface
  // with the matching IID above. The two lists are paired in UiaProvider::QueryInterface, so a new
  // pattern needs an entry in both, and a case in HasPattern.
  kInvokePattern = 10000,
  kValuePattern = 10002,
  kExpandCollapsePattern = 10005,
  kGridPattern = 10006,
  kGridItemPattern = 10007,
  kTablePattern = 10012,
  kTableItemPattern = 10013,
  kTogglePattern = 10015,
};

// Only the states the providers report are named here: a button is on or off, with no third,
// indeterminate state.
enum UiaToggleState : int { kToggleOff = 0, kToggleOn = 1 };
enum UiaExpandCollapseState : int { kCollapsed = 0, kExpanded = 1 };
enum UiaRowOrColumnMajor : int { kRowMajor = 0 };

// NOLINTBEGIN(readability-identifier-naming): the system's own names.
struct IInvokeProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

// The getter writes an int where the system has an enum, which is the same size in the call.
struct IToggleProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ToggleState(int* state) = 0;
};

struct IValueProvider : IUnknown {
  // A caller's string, read only during the call; get_Value instead hands out a BSTR that the
  // caller frees.
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) = 0;
};

struct IExpandCollapseProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Expand() = 0;
  virtual HRESULT STDMETHODCALLTYPE Collapse() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(int* state) = 0;
};

struct IGridProvider : IUnknown {
  // Rows and columns count from 0, and the item comes back with a reference the caller releases.
  virtual HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                            IRawElementProviderSimple** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowCount(int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ColumnCount(int* count) = 0;
};

struct IGridItemProvider : IUnknown {
  // These place a cell in the same coordinates that IGridProvider::GetItem takes, so the header
  // row is not counted.
  virtual HRESULT STDMETHODCALLTYPE get_Row(int* row) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Column(int* column) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowSpan(int* span) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* span) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** grid) = 0;
};

struct ITableProvider : IUnknown {
  // Both methods answer with an array the caller destroys; its elements are VT_UNKNOWN providers.
  virtual HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** headers) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** headers) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(int* major) = 0;
};

struct ITableItemProvider : IUnknown {
  // Unlike ITableProvider's methods, these give only the headers that belong to the one cell.
  virtual HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** headers) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** headers) = 0;
};
// NOLINTEND(readability-identifier-naming)

}  // namespace ui::uia
