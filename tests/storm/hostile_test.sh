#!/usr/bin/env bash
# The program where the desktop is hostile: no display at all, an X server
# that dies under it, and a machine without a single font.
#   hostile_test.sh <build dir>
set -uo pipefail
BUILD=$(cd "$1" && pwd)
LAB8="$BUILD/lab8"
STORM="$BUILD/fuzz/storm_long"
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb xdotool
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Starts a private Xvfb; sets xvfb_pid and exports DISPLAY.
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}
# Waits for lab8's window; prints its id.
find_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --name '^Лабораторная работа \(сдвигающий регистр\)$' 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
# Waits up to $2 seconds for pid $1 to end; its status in $ended_status.
wait_end() {
  for _ in $(seq $(($2 * 20))); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; ended_status=$?; return 0; }
    sleep 0.05
  done
  return 1
}

# 1. No display: one clear line on stderr, status 1, no core.
mkdir -p "$work/nodisplay"
(cd "$work/nodisplay" && ulimit -c unlimited &&
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$LAB8" \
    >"$work/nodisplay.out" 2>"$work/nodisplay.err")
status=$?
lines=$(wc -l <"$work/nodisplay.err")
[ "$status" -eq 1 ] || fail "no display: status $status, want 1"
[ "$lines" -eq 1 ] || fail "no display: $lines lines on stderr, want 1: $(cat "$work/nodisplay.err")"
grep -q '^lab8: .*display' "$work/nodisplay.err" || fail "no display: unclear message: $(cat "$work/nodisplay.err")"
[ -s "$work/nodisplay.out" ] && fail "no display: wrote to stdout"
[ -z "$(ls "$work/nodisplay")" ] || fail "no display: left $(ls "$work/nodisplay") (a core?)"
echo "no display: status $status, stderr: $(cat "$work/nodisplay.err")"

# 2. The X server goes away mid-session: the program ends, it does not hang.
start_xvfb
"$LAB8" >/dev/null 2>"$work/xgone.err" &
lab_pid=$!
pids+=("$lab_pid")
if window=$(find_window); then
  xdotool mousemove --window "$window" 68 180 click 1 mousemove --window "$window" 68 229 click 1
  sleep 0.3
  kill "$xvfb_pid"
  if wait_end "$lab_pid" 10; then
    echo "X server killed: lab8 ended with status $ended_status ($(head -c 200 "$work/xgone.err" | tr '\n' ' '))"
  else
    fail "X server killed: lab8 still running after 10 s"
  fi
else
  fail "X server killed: the window never appeared"
fi

# 3. No fonts at all: the program draws with the faces it carries, so the
#    headless window holds every rule and its pixel reading of the digits
#    too, and the real window opens, clicks and closes.
mkdir -p "$work/fccache"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$work/fccache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$work/fonts.conf"
if [ -x "$STORM" ]; then
  if out=$(timeout 120 "$STORM" --events 20000 --sequence 5000 2>&1); then
    echo "no fonts, headless: $out"
    # The digits are drawn, and read back from the pixels.
    [[ "$out" != *"pixel checks off"* ]] || fail "no fonts, headless: the carried faces drew nothing"
  else
    fail "no fonts, headless storm: $out"
  fi
else
  fail "no $STORM"
fi
start_xvfb
"$LAB8" >/dev/null 2>"$work/nofonts.err" &
lab_pid=$!
pids+=("$lab_pid")
if window=$(find_window); then
  xdotool mousemove --window "$window" 68 180 click 1 mousemove --window "$window" 68 229 click 1 \
    mousemove --window "$window" 68 277 click 1 sleep 0.2 \
    mousemove --window "$window" 6 10 click 1 sleep 0.3 mousemove --window "$window" 40 30 click 1
  if wait_end "$lab_pid" 10; then
    [ "$ended_status" -eq 0 ] || fail "no fonts: lab8 ended with status $ended_status: $(cat "$work/nofonts.err")"
    echo "no fonts, real window: clicked, \"Выход\" ended it with status $ended_status"
  else
    fail "no fonts: \"Выход\" did not end lab8 (is the menu there without a font?)"
  fi
else
  fail "no fonts: the window never appeared: $(cat "$work/nofonts.err")"
fi
kill "$xvfb_pid" 2>/dev/null
unset FONTCONFIG_FILE

[ "$failures" -eq 0 ]
