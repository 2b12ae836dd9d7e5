#!/usr/bin/env bash
# scripts/screenshot.sh still takes the README's picture from the real
# window, and the picture is the size that the committed one and the
# metainfo's screenshot entry give.
# Usage: screenshot_test.sh <build-dir>
set -uo pipefail
BUILD=$(cd "${1:?usage: screenshot_test.sh <build-dir>}" && pwd)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$ROOT/tests/require_tools.sh"
. "$ROOT/tests/desktop/check.sh"
require_tools Xvfb openbox xdotool xwininfo xdpyinfo import identify

"$ROOT/scripts/screenshot.sh" "$BUILD" "$WORK/shot.png" >"$WORK/log" 2>&1
check "the script saves a picture" test -s "$WORK/shot.png"
[ -s "$WORK/shot.png" ] || cat "$WORK/log"
size() { identify -format '%wx%h' "$1" 2>/dev/null; }
DECLARED=$(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\1x\2/p' \
  "$ROOT/app/lab8.metainfo.xml.in")
check "the picture is as large as docs/screenshot.png" [ "$(size "$WORK/shot.png")" = "$(size "$ROOT/docs/screenshot.png")" ]
check "the metainfo declares that size ($DECLARED)" [ "$(size "$ROOT/docs/screenshot.png")" = "$DECLARED" ]

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
