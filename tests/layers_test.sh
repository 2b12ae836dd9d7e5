#!/usr/bin/env bash
# The layers include only what docs/ARCHITECTURE.md allows them.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tests/desktop/check.sh"

# The project headers the sources of the folders include; with -r those of
# their subfolders too.
includes() { # includes [-r] <folder>...
  local depth=(-maxdepth 1) folder
  if [ "$1" = -r ]; then
    depth=()
    shift
  fi
  for folder in "$@"; do
    find "$ROOT/$folder" "${depth[@]}" \( -name '*.h' -o -name '*.cpp' \) \
      -exec grep -hoE '#include "[a-z_]+/[^"]+"' {} +
  done | sed -E 's/#include "(.*)"/\1/' | sort -u
}
# Every include of the folders matches the allowed pattern.
only() { # only [-r] <folder>... <allowed regex>
  local stray
  stray=$(includes "${@:1:$#-1}" | grep -Ev "${*: -1}")
  [ -z "$stray" ] || { echo "  includes: ${stray//$'\n'/ }"; return 1; }
}
# No include of the folders matches the refused pattern.
none_of() { # none_of [-r] <folder>... <refused regex>
  local stray
  stray=$(includes "${@:1:$#-1}" | grep -E "${*: -1}")
  [ -z "$stray" ] || { echo "  includes: ${stray//$'\n'/ }"; return 1; }
}

# The platforms' rooms: the SDL back end, each platform's own folder, the
# AT-SPI, the Windows (MSAA) and the page's bridges.
ROOMS='^ui/(backends/sdl|platform|accessibility/(atspi|uia|web))/'
check "ui/ knows nothing of the lab" only -r ui '^ui/'
check "the core (flat in ui/) includes nothing of a platform, SDL or AT-SPI" none_of ui "$ROOMS"
check "the fonts include nothing of a platform, SDL or AT-SPI" none_of -r ui/fonts "$ROOMS"
check "the accessible tree and the headless back end neither" \
  none_of ui/accessibility ui/backends "$ROOMS"
check "the Windows bridge includes nothing of a platform's folder, SDL or AT-SPI" \
  none_of -r ui/accessibility/uia '^ui/(backends/sdl|platform|accessibility/atspi)/'
check "the AT-SPI bridge includes nothing of the Windows one" \
  none_of -r ui/accessibility/atspi '^ui/accessibility/uia/'
check "the platforms' folders include no bridge" \
  none_of -r ui/platform '^ui/accessibility/(atspi|uia)/'
check "the Windows room includes nothing of POSIX, X11 or Wayland" \
  none_of -r ui/platform/win32 '^ui/platform/(posix|x11|wayland)/'
check "the POSIX, X11 and Wayland rooms include nothing of Windows" \
  none_of -r ui/platform/posix ui/platform/x11 ui/platform/wayland '^ui/platform/win32/'
check "the web room includes nothing of another platform's" \
  none_of -r ui/platform/web '^ui/platform/(posix|x11|wayland|win32)/'
check "register/ needs only colours" only register '^(register/|ui/color\.h$)'
check "assets/ needs only bitmaps" only assets '^(assets/|ui/bitmap\.h$)'
check "panel/ stands on ui/ and register/" only panel '^(panel/|ui/|register/)'
check "sheet/ stands on ui/ and assets/" only sheet '^(sheet/|ui/|assets/)'
[ "$FAILURES" -eq 0 ]
