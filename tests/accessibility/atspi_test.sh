#!/usr/bin/env bash
# The window through AT-SPI, as a screen reader sees it: a private Xvfb with
# openbox, a throwaway HOME, and for each case its own session bus
# (dbus-run-session, which starts the accessibility launcher and registry
# when asked).  The client drives the program through the buttons' actions
# only.  Without a session bus, or with accessibility off, the program
# loads none of ATK and starts as it always did.
# Usage: atspi_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: atspi_test.sh <build-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
LAB8=$BUILD/lab8
CLIENT=$HERE/atspi_client.py
PYTHON=/usr/bin/python3 # Debian's, which has python3-pyatspi

# Inside a private session bus: one case (see the end of the file).
if [ "${1:-}" = --inside ]; then
  shift
  CASE=$1 LAB8=$2 WORK=$3
  set_switch() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
      "variant:boolean:$1" >/dev/null
  }
  . "$ROOT/tests/desktop/processes.sh"
  mapped_window() { timeout 5 xdotool search --onlyvisible --pid "$LAB_PID" >/dev/null 2>&1; }
  loads_no_atk() { ! grep -qE 'libatk|libgobject|libglib' "/proc/$LAB_PID/maps"; }
  exits_zero() {
    local tries=100
    while ((tries-- > 0)); do
      kill -0 "$LAB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$LAB_PID" 2>/dev/null && { echo "FAIL $CASE: still running"; kill -KILL "$LAB_PID"; return 1; }
    wait "$LAB_PID"
    local status=$?
    [ "$status" -eq 0 ] || echo "FAIL $CASE: exit status $status"
    [ "$status" -eq 0 ]
  }
  case $CASE in
    off-then-on) set_switch false ;;
    on-at-start) set_switch true ;;
  esac
  "$LAB8" >"$WORK/lab8-$CASE.log" 2>&1 &
  LAB_PID=$!
  wait_for 10 mapped_window || { echo "FAIL $CASE: no window"; exit 1; }
  result=0
  if [ "$CASE" = off-then-on ]; then
    sleep 0.3 # time enough to have started a bridge, had it wanted to
    if loads_no_atk; then echo "ok   accessibility off: no ATK, GObject or GLib loaded"; else
      echo "FAIL accessibility off: ATK loaded"
      result=1
    fi
    set_switch true
    "$PYTHON" "$CLIENT" tree "$ROOT/sheet/worksheet_rows.h" || result=1
  else
    "$PYTHON" "$CLIENT" exit || result=1
  fi
  if exits_zero; then echo "ok   $CASE: \"Выход\" ends the program with status 0"; else result=1; fi
  exit $result
fi

. "$ROOT/tests/require_tools.sh"
require_tools Xvfb openbox xprop xdotool xwininfo wmctrl dbus-run-session dbus-send timeout "$PYTHON"
require_python_module "$PYTHON" pyatspi python3-pyatspi

. "$ROOT/tests/desktop/session.sh"

# A fresh X display each run: a launcher killed earlier may have left its
# address on a reused one's root window.
start_x 1600 1200 || exit 1
private_accessibility_home
start_openbox || exit 1

# Switched off at the start and on later, then on from the start.
for case in off-then-on on-at-start; do
  echo "--- $case"
  check "$case" timeout 120 dbus-run-session -- bash "$0" --inside "$case" "$LAB8" "$WORK"
done

# No session bus at all: the program starts as it always did, with nothing
# of accessibility running, and closes as always.
echo "--- no session bus"
"$LAB8" >"$WORK/lab8-nobus.log" 2>&1 &
LAB_PID=$!
session_child "$LAB_PID"
window() { timeout 5 xdotool search --onlyvisible --pid "$LAB_PID" 2>/dev/null | head -1; }
window_opens() { [ -n "$(window)" ]; }
check "no session bus: the window opens" wait_for 10 window_opens
no_atk() { ! grep -qE 'libatk|libgobject|libglib' "/proc/$LAB_PID/maps"; }
check "no session bus: no ATK, GObject or GLib loaded" no_atk
no_thread() { ! grep -qx accessibility /proc/"$LAB_PID"/task/*/comm; }
check "no session bus: no accessibility thread" no_thread
wmctrl -i -c "$(window)"
wait "$LAB_PID"
status=$?
session_forget "$LAB_PID"
check "no session bus: closing ends with status 0" test "$status" -eq 0

[ "$FAILURES" -eq 0 ]
