/*
 * Loads oleacc.dll at run time and looks up its two functions by name, so neither pointer may be
 * called until Load has returned true; the destructor gives the library back.
 */
#include "ui/accessibility/uia/oleacc_api.h"

#include <type_traits>

namespace ui::uia {

bool OleaccApi::Load() {
  module = LoadLibraryW(L"oleacc.dll");
  if (module == nullptr) return false;
  const auto find = [this](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
  };
  return find(LresultFromObject, "LresultFromObject") &&
         find(CreateStdAccessibleObject, "CreateStdAccessibleObject");
}

OleaccApi::~OleaccApi() {
  if (module != nullptr) FreeLibrary(module);
}

}  // namespace ui::uia
