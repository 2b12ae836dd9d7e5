#!/usr/bin/env bash
# The accessibility bus goes away while the program runs (its launcher and
# bus daemon killed) and a new one starts on demand: the program joins the
# new bus and a screen reader finds it there and can work it ("Выход").
# A private Xvfb with openbox, a throwaway HOME, a session bus of its own.
# Usage: bus_restart_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: bus_restart_test.sh <build-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
LAB8=$BUILD/lab8
CLIENT=$HERE/atspi_client.py
PYTHON=/usr/bin/python3 # Debian's, which has python3-pyatspi

# Inside the private session bus.
if [ "${1:-}" = --inside ]; then
  LAB8=$2 WORK=$3
  . "$ROOT/tests/desktop/processes.sh"
  bus() { timeout 10 dbus-send --session --print-reply "$@"; }
  launcher_pid() {
    bus --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
      string:org.a11y.Bus 2>/dev/null | awk '/uint32/ {print $2}'
  }
  bus --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || {
    echo "FAIL no accessibility launcher"
    exit 1
  }
  "$LAB8" >"$WORK/lab8.log" 2>&1 &
  LAB_PID=$!
  mapped_window() { timeout 5 xdotool search --onlyvisible --pid "$LAB_PID" >/dev/null 2>&1; }
  wait_for 10 mapped_window || { echo "FAIL no window"; exit 1; }
  "$PYTHON" "$CLIENT" find || exit 1

  launcher=$(launcher_pid)
  daemon=$(ps -o pid= -o comm= --ppid "$launcher" | awk '$2 == "dbus-daemon" {print $1}')
  [ -n "$daemon" ] || { echo "FAIL no accessibility bus daemon"; exit 1; }
  kill -KILL "$daemon" "$launcher"
  gone() { ! kill -0 "$daemon" 2>/dev/null && ! kill -0 "$launcher" 2>/dev/null; }
  wait_for 5 gone || { echo "FAIL the accessibility bus did not end"; exit 1; }
  echo "ok   the accessibility bus and its launcher killed"
  # Asked for by someone, a new launcher starts with a new bus.
  bus --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  new=$(launcher_pid)
  [ -n "$new" ] && [ "$new" != "$launcher" ] || { echo "FAIL no new launcher"; exit 1; }
  echo "ok   a new launcher and bus started"

  result=0
  "$PYTHON" "$CLIENT" exit || result=1
  if wait_for 10 ended "$LAB_PID"; then
    wait "$LAB_PID"
    status=$?
    if [ "$status" -eq 0 ]; then echo "ok   \"Выход\" on the new bus ends the program with 0"; else
      echo "FAIL exit status $status"
      result=1
    fi
  else
    echo "FAIL the program is still running"
    kill -KILL "$LAB_PID"
    result=1
  fi
  [ ! -s "$WORK/lab8.log" ] || echo "     its stderr: $(head -c 300 "$WORK/lab8.log")"
  exit $result
fi

. "$ROOT/tests/require_tools.sh"
require_tools Xvfb openbox xdotool dbus-run-session dbus-send timeout ps "$PYTHON"
require_python_module "$PYTHON" pyatspi python3-pyatspi

. "$ROOT/tests/desktop/session.sh"
start_x 1280 1024 || exit 1
private_accessibility_home
start_openbox || exit 1

check "found again on a new accessibility bus" \
  timeout 120 dbus-run-session -- bash "$0" --inside "$LAB8" "$WORK" 2>>"$WORK/bus.log"
[ "$FAILURES" -eq 0 ]
