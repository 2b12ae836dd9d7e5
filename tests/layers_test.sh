#!/usr/bin/env bash
# The layers include only what docs/ARCHITECTURE.md allows them.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tests/desktop/check.sh"

# Project includes of a folder that fall outside the allowed pattern.
outside() { # outside <folder> <allowed regex>
  grep -hoE '#include "[a-z_]+/[^"]+"' "$ROOT/$1"/*.h "$ROOT/$1"/*.cpp 2>/dev/null |
    sed -E 's/#include "(.*)"/\1/' | grep -Ev "$2" || true
}
only() { # only <folder> <allowed regex>
  local stray
  stray=$(outside "$1" "$2")
  [ -z "$stray" ] || { echo "  $1 includes: $stray"; return 1; }
}
check "ui/ knows nothing of the lab" only ui '^ui/'
check "register/ needs only colours" only register '^(register/|ui/color\.h$)'
check "assets/ needs only bitmaps" only assets '^(assets/|ui/bitmap\.h$)'
check "panel/ stands on ui/ and register/" only panel '^(panel/|ui/|register/)'
check "sheet/ stands on ui/ and assets/" only sheet '^(sheet/|ui/|assets/)'
[ "$FAILURES" -eq 0 ]
