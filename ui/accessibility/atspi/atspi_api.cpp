/*
 * Opens shared libraries with dlopen and fills the function tables Dbus and Atk, looking up one
 * symbol for each name in the lists. The first library or symbol that cannot be found ends the
 * load with its name in the error text. Pointers found before that stay set, so a table may be
 * used only after Load has returned true.
 */
#include "ui/accessibility/atspi/atspi_api.h"

#include <dlfcn.h>

namespace ui::atspi {
namespace {

// Never closed: see the structs.
void* Open(const char* soname, std::string& error) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) error = std::string("cannot load ") + soname;
  return library;
}

template <class F>
bool Find(void* library, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(dlsym(library, name));
  if (function == nullptr) error = std::string("no function ") + name;
  return function != nullptr;
}

// The one name serves as symbol and as member, and the hidden return leaves the enclosing Load,
// which must have `library`, `api` and `error` in scope.
#define LAB8_FIND_FUNCTION(name) \
  if (!Find(library, #name, api.name, error)) return false;

}  // namespace

bool Load(Dbus& api, std::string& error) {
  void* library = Open("libdbus-1.so.3", error);
  if (library == nullptr) return false;
  LAB8_DBUS_FUNCTIONS(LAB8_FIND_FUNCTION)
  return true;
}

bool Load(Atk& api, std::string& error) {
  void* library = Open("libglib-2.0.so.0", error);
  if (library == nullptr) return false;
  LAB8_GLIB_FUNCTIONS(LAB8_FIND_FUNCTION)
  if ((library = Open("libgobject-2.0.so.0", error)) == nullptr) return false;
  LAB8_GOBJECT_FUNCTIONS(LAB8_FIND_FUNCTION)
  if ((library = Open("libatk-1.0.so.0", error)) == nullptr) return false;
  LAB8_ATK_FUNCTIONS(LAB8_FIND_FUNCTION)
  if ((library = Open("libatk-bridge-2.0.so.0", error)) == nullptr) return false;
  LAB8_BRIDGE_FUNCTIONS(LAB8_FIND_FUNCTION)
  return true;
}

#undef LAB8_FIND_FUNCTION

}  // namespace ui::atspi
