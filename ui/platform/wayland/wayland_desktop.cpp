/*
 * Rebuilds the socket's path from the environment and checks it with stat, without connecting, so
 * an empty result does not prove that a compositor answers.
 */
#include "ui/platform/wayland/wayland_desktop.h"

#include <sys/stat.h>

#include <cstdlib>

namespace ui::wayland {

std::string DescribeUnreachableCompositor() {
  const char* set = std::getenv("WAYLAND_DISPLAY");
  const std::string name = set != nullptr && *set != '\0' ? set : "wayland-0";
  std::string path = name;
  // The fallback keeps name non-empty, so front() is valid; "wayland-1" under "/run/user/1000"
  // becomes "/run/user/1000/wayland-1".
  if (name.front() != '/') {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
      return "cannot open a window: XDG_RUNTIME_DIR is not set, so the Wayland display \"" + name +
             "\" cannot be found";
    }
    path = std::string(runtime) + "/" + name;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
    return "cannot open a window: no Wayland compositor at " + path;
  }
  return "";
}

}  // namespace ui::wayland
