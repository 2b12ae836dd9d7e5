// The few functions of uiautomationcore.dll the bridge calls, looked up
// when a UI Automation client first asks: a start without one loads
// nothing of it.
#pragma once

#include <windows.h>
// clang-format off
#include <uiautomationcore.h>
#include <uiautomationclient.h>
// clang-format on

namespace ui::uia {

// What mingw-w64 10 leaves out (its uiautomationcoreapi.h does not
// compile as C++).
inline constexpr LONG kUiaRootObjectId = -25;
inline constexpr int kUiaAppendRuntimeId = 3;

struct UiaCoreApi {
  LRESULT(WINAPI* UiaReturnRawElementProvider)
  (HWND window, WPARAM wparam, LPARAM lparam, IRawElementProviderSimple* provider) = nullptr;
  HRESULT(WINAPI* UiaHostProviderFromHwnd)(HWND window, IRawElementProviderSimple** host) = nullptr;
  BOOL(WINAPI* UiaClientsAreListening)() = nullptr;
  HRESULT(WINAPI* UiaRaiseAutomationPropertyChangedEvent)
  (IRawElementProviderSimple* provider, PROPERTYID property, VARIANT before, VARIANT now) = nullptr;
  HRESULT(WINAPI* UiaRaiseAutomationEvent)
  (IRawElementProviderSimple* provider, EVENTID event) = nullptr;
  // Optional (Windows 8 and later): nullptr where missing.
  HRESULT(WINAPI* UiaDisconnectAllProviders)() = nullptr;
  HMODULE module = nullptr;

  // False if the library or one of its required functions is missing.
  bool Load();
  ~UiaCoreApi();
};

}  // namespace ui::uia
