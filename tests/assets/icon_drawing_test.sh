#!/usr/bin/env bash
# The committed icons are what assets/make_icon.py draws today, every size
# and the window's own 32 px pixels alike: nobody edited one by hand, and a
# changed drawing was re-run.
# Usage: icon_drawing_test.sh <build-dir> (unused)
set -uo pipefail
ASSETS=$(cd "$(dirname "$0")/../../assets" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$ASSETS/../tests/require_tools.sh"
. "$ASSETS/../tests/desktop/check.sh"
require_tools python3

python3 "$ASSETS/make_icon.py" "$WORK" || exit 1
check "the window's icon pixels, assets/icon.cpp" cmp "$WORK/icon.cpp" "$ASSETS/icon.cpp"
check "assets/icons/ holds exactly what is drawn" \
  diff <(cd "$WORK/icons" && ls) <(cd "$ASSETS/icons" && ls)
for f in "$WORK"/icons/*; do
  check "assets/icons/${f##*/}" cmp "$f" "$ASSETS/icons/${f##*/}"
done

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
