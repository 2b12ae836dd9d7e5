#!/usr/bin/env bash
# memcheck with the desktop's accessibility on: the real program under
# valgrind in a private Xvfb and session bus, found by an AT-SPI client,
# clicked with the mouse, then closed through its "Выход" action.  Passes
# with no memcheck error and no block definitely lost.  The bridge's own
# lost block (lab8.supp) is shown to be the library's: the bridge started
# alone loses it too, and nothing else.
#   memcheck_atspi_test.sh <build dir>
set -uo pipefail
INSIDE=
if [ "${1:-}" = --inside ]; then
  INSIDE=1 WORK=$3
  shift
fi
BUILD=$(cd "${1:?usage: memcheck_atspi_test.sh <build dir>}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
LAB8=$BUILD/lab8
BARE=$BUILD/tests/bare_atk_bridge
CLIENT=$ROOT/tests/accessibility/atspi_client.py
PYTHON=/usr/bin/python3 # Debian's, which has python3-pyatspi
TITLE='^Лабораторная работа \(сдвигающий регистр\)$'
memcheck() { # memcheck <log> <suppressions> <program>
  valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions="$2" --gen-suppressions=all --num-callers=30 \
    --child-silent-after-fork=yes --log-file="$1" "$3"
}

# Inside a private session bus with accessibility on.
if [ -n "$INSIDE" ]; then
  . "$ROOT/tests/desktop/check.sh"
  . "$ROOT/tests/desktop/processes.sh"
  timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || { echo "FAIL no accessibility launcher"; exit 1; }

  memcheck "$WORK/bare-alone.log" /dev/null "$BARE"
  check "the bridge alone loses a block in spi_atk_add_interface" \
    grep -q "by 0x[0-9A-F]*: spi_atk_add_interface" "$WORK/bare-alone.log"
  memcheck "$WORK/bare.log" "$HERE/lab8.supp" "$BARE"
  check "  ... and nothing else: clean with lab8.supp" grep -q "ERROR SUMMARY: 0 errors" "$WORK/bare.log"

  memcheck "$WORK/memcheck.log" "$HERE/lab8.supp" "$LAB8" &
  vg_pid=$!
  window() { timeout 5 xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | head -1; }
  window_up() { [ -n "$(window)" ] || ended "$vg_pid"; }
  wait_for 120 window_up
  win=$(window)
  [ -n "$win" ] || { echo "FAIL no window"; cat "$WORK/memcheck.log"; exit 1; }
  "$PYTHON" "$CLIENT" find || FAILURES=$((FAILURES + 1))
  # A few clicks on D, C and R, each seen by the bridge's listener.
  for point in "68 180" "68 229" "68 277" "68 229" "68 180"; do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$win" $point click --delay 50 1 sleep 0.2
  done
  "$PYTHON" "$CLIENT" exit || FAILURES=$((FAILURES + 1))
  wait_for 120 ended "$vg_pid" || kill -KILL "$vg_pid"
  wait "$vg_pid"
  status=$?
  grep -E "ERROR SUMMARY|definitely lost" "$WORK/memcheck.log"
  check "lab8 under memcheck with accessibility: status 0, no error" \
    [ "$status" -eq 0 ] && grep -q "ERROR SUMMARY: 0 errors" "$WORK/memcheck.log"
  [ "$FAILURES" -eq 0 ] || { cat "$WORK/memcheck.log"; exit 1; }
  exit 0
fi

. "$ROOT/tests/require_tools.sh"
require_tools valgrind Xvfb xdotool dbus-run-session dbus-send timeout "$PYTHON"
require_python_module "$PYTHON" pyatspi python3-pyatspi
[ -x "$BARE" ] || { echo "FAIL: no $BARE"; exit 1; }

. "$ROOT/tests/desktop/session.sh"
start_x 1280 1024 || exit 1
private_accessibility_home

check "memcheck with accessibility on" \
  timeout 600 dbus-run-session -- bash "$0" --inside "$BUILD" "$WORK" 2>>"$WORK/bus.log"
[ "$FAILURES" -eq 0 ]
