#!/usr/bin/env bash
# Takes the README's picture from the real program: a private Xvfb with
# openbox, the window worked through the worksheet's first eight rows by
# mouse clicks, then the window with its frame saved as a PNG.
#   scripts/screenshot.sh [build-dir] [out.png]   (default: build, docs/screenshot.png)
# Needs xvfb, openbox, xdotool, x11-utils and imagemagick (./test.sh installs them).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=${2:-$ROOT/docs/screenshot.png}
for tool in Xvfb openbox xdotool xwininfo xdpyinfo import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
HOME=$work openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

"$BUILD/lab8" >"$work/lab8.log" 2>&1 &
pids+=($!)
win=$(timeout 10 xdotool search --sync --onlyvisible --pid "${pids[-1]}" 2>/dev/null | head -n1) || true
[ -n "$win" ] || { echo "screenshot: no window; the program said:" >&2; cat "$work/lab8.log" >&2; exit 1; }
sleep 0.3

# The input buttons' centres in the window (below the 20 px menu bar).
D=68,180 C=68,229
# Rows 1 to 8 of the worksheet: D to 1, C up, C down and D to 0, C up,
# C down and D to 1, C up, down, up.  Q1 to Q4 then show 1 1 0 1.
for click in $D $C $C $D $C $C $D $C $C $C; do
  xdotool mousemove --window "$win" "${click%,*}" "${click#*,}" click 1
  sleep 0.1
done
xdotool mousemove 1200 1000
sleep 0.3

frame=$(xwininfo -id "$win" -children | awk '/Parent window id/ {print $4}')
root=$(xwininfo -root | awk '/Window id/ {print $4}')
[ -n "$frame" ] && [ "$frame" != "$root" ] || frame=$win
mkdir -p "$(dirname "$OUT")"
import -window "$frame" -strip "png:$OUT"
echo "saved $OUT ($(identify -format '%wx%h' "$OUT"))"
