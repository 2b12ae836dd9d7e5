/*
 * Fills the table of uiautomationcore.dll's entry points by name: Load succeeds only with every
 * required one found, and the destructor lets the library go, after which the pointers must not be
 * called.
 */
#include "ui/accessibility/uia/uiacore_api.h"

#include <type_traits>

namespace ui::uia {

bool UiaCoreApi::Load() {
  module = LoadLibraryW(L"uiautomationcore.dll");
  if (module == nullptr) return false;
  const auto find = [this](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
  };
  // The result is dropped on purpose: this one may be missing, so callers check it for null.
  find(UiaDisconnectAllProviders, "UiaDisconnectAllProviders");
  return find(UiaReturnRawElementProvider, "UiaReturnRawElementProvider") &&
         find(UiaHostProviderFromHwnd, "UiaHostProviderFromHwnd") &&
         find(UiaClientsAreListening, "UiaClientsAreListening") &&
         find(UiaRaiseAutomationPropertyChangedEvent, "UiaRaiseAutomationPropertyChangedEvent") &&
         find(UiaRaiseAutomationEvent, "UiaRaiseAutomationEvent");
}

UiaCoreApi::~UiaCoreApi() {
  if (module != nullptr) FreeLibrary(module);
}

}  // namespace ui::uia
