#!/usr/bin/env bash
# The real program on a real desktop (its own Xvfb and openbox): the menu
# worked from the keyboard with real key events, on a Latin and on a
# Russian layout, and the screen saver left free to start.
# Usage: menu_keys_and_saver_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: menu_keys_and_saver_test.sh <build-dir>}
LAB8=$BUILD/lab8
PROBE=$BUILD/tests/lab8_x_probe

. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb openbox xprop xdotool wmctrl setxkbmap timeout
require_programs "$LAB8" "$PROBE"

. "$(dirname "$0")/session.sh"

start_x 1280 1024 && start_openbox || exit 1

WIN=
LAB_PID=
find_window() {
  WIN=$(x xdotool search --pid "$LAB_PID" 2>/dev/null | head -1)
  [ -n "$WIN" ]
}
# Mapped, framed and focused: the keys go to it.
ready() { x xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q = && [ "$(x xdotool getwindowfocus)" = "$WIN" ]; }

start_lab() {
  "$LAB8" >"$WORK/lab8.log" 2>&1 &
  LAB_PID=$!
  session_child "$LAB_PID"
  wait_for 10 find_window && wait_for 10 ready
}

lab_ended() { ended "$LAB_PID"; }
exits_zero_within() {
  wait_for "$1" lab_ended || return 1
  wait "$LAB_PID"
}
still_running() { sleep 0.3 && ! lab_ended; }

# Keys typed into the window; the program must end with 0.
keys_end_it() { # keys_end_it <xdotool key arguments...>
  start_lab || return 1
  x xdotool key --delay 30 "$@"
  exits_zero_within 3
}

echo "# the menu from the keyboard (display $DISPLAY)"
check "F10, Down, Enter: \"Выход\" ends the program with 0" keys_end_it F10 Down Return
check "a lone Alt, Down, Enter: the same" keys_end_it alt Down Return
check "Alt+F, Enter: the same" keys_end_it alt+f Return

if start_lab; then
  x xdotool key --delay 30 F10 Down Escape Return
  check "Escape closes the menu: Enter then chooses no item (it is the focused D's)" still_running
  x xdotool key --delay 30 alt+a Return
  check "Alt with another letter opens nothing" still_running
  x wmctrl -i -c "$WIN"
  check "  ... and the close box still ends it with 0" exits_zero_within 3
else
  check "the window appears" false
fi

x setxkbmap ru
check "on a Russian layout, Alt+Ф, Enter ends it with 0" keys_end_it alt+Cyrillic_ef Return
x setxkbmap us

echo "# the screen saver"
saver_on() { [ "$("$PROBE" saver)" = on ]; }
if start_lab; then
  x "$PROBE" saver-after 1
  check "the screen saver starts while the window is open" wait_for 4 saver_on
  x "$PROBE" saver-after 0
else
  check "the window appears" false
fi

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
