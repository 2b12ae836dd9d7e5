// The few functions of oleacc.dll the bridge calls, looked up when a client
// first asks: a start without assistive technology loads nothing of it.
#pragma once

#include <objbase.h>
#include <windows.h>

namespace ui::uia {

struct OleaccApi {
  LRESULT(WINAPI* LresultFromObject)(REFIID riid, WPARAM wparam, IUnknown* object) = nullptr;
  HRESULT(WINAPI* CreateStdAccessibleObject)
  (HWND window, LONG object_id, REFIID riid, void** object) = nullptr;
  HMODULE module = nullptr;

  // False if the library or one of its functions is missing.
  bool Load();
  ~OleaccApi();
};

// MSAA's interface, as the system defines it (mingw-w64's liboleacc.a
// gives an import thunk under this name, not the GUID).
inline constexpr IID kIidIAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

}  // namespace ui::uia
