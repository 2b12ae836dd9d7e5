#!/usr/bin/env bash
# The ThreadSanitizer build of the real program with the desktop's
# accessibility on, every thread at work at once for a bounded time: an
# AT-SPI client walking the whole tree and clicking through actions, the
# mouse clicking the buttons, then "Выход" through its action.  Passes when
# the program ends with status 0 and ThreadSanitizer said nothing.
#   thread_storm.sh <tsan build dir> [seconds]
set -uo pipefail
INSIDE=
if [ "${1:-}" = --inside ]; then
  INSIDE=1 WORK=$3
  set -- "$2" "$4"
fi
BUILD=$(cd "${1:?usage: thread_storm.sh <tsan build dir> [seconds]}" && pwd)
SECONDS_OF_STORM=${2:-40}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
LAB8=$BUILD/lab8
CLIENT=$ROOT/tests/accessibility/atspi_client.py
PYTHON=/usr/bin/python3 # Debian's, which has python3-pyatspi
TITLE='^Лабораторная работа \(сдвигающий регистр\)$'
# Reports go to a file of their own; the libraries' own are suppressed,
# each with its reason (tsan.supp).
export TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1:suppressions=$HERE/tsan.supp"

if [ -n "$INSIDE" ]; then
  . "$ROOT/tests/desktop/check.sh"
  . "$ROOT/tests/desktop/processes.sh"
  timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || { echo "FAIL no accessibility launcher"; exit 1; }
  TSAN_OPTIONS="$TSAN_OPTIONS:log_path=$WORK/tsan" "$LAB8" 2>"$WORK/err" &
  lab_pid=$!
  window() { timeout 5 xdotool search --onlyvisible --pid "$lab_pid" --name "$TITLE" 2>/dev/null | head -1; }
  window_up() { [ -n "$(window)" ] || ended "$lab_pid"; }
  wait_for 60 window_up
  win=$(window)
  [ -n "$win" ] || { echo "FAIL no window: $(head -c 500 "$WORK/err")"; exit 1; }
  # The mouse, beside the client: D, C and R, and the indicators.
  (
    end=$((SECONDS + SECONDS_OF_STORM))
    while ((SECONDS < end)); do
      for point in "68 180" "68 229" "68 277" "310 173" "68 229"; do
        # shellcheck disable=SC2086
        timeout 10 xdotool mousemove --window "$win" $point click --delay 20 1 || exit 0
      done
    done
  ) &
  mouse=$!
  "$PYTHON" "$CLIENT" storm "$SECONDS_OF_STORM" 2>&1 || FAILURES=$((FAILURES + 1))
  wait "$mouse"
  "$PYTHON" "$CLIENT" exit || FAILURES=$((FAILURES + 1))
  wait_for 30 ended "$lab_pid" || kill -KILL "$lab_pid"
  wait "$lab_pid"
  status=$?
  check "the program ended with status 0 ($status)" [ "$status" -eq 0 ]
  reports=$(cat "$WORK"/tsan.* 2>/dev/null | grep -c '^WARNING: ThreadSanitizer')
  check "ThreadSanitizer reported nothing ($reports reports)" [ "$reports" -eq 0 ]
  [ "$reports" -eq 0 ] || cat "$WORK"/tsan.*
  [ "$FAILURES" -eq 0 ]
  exit
fi

. "$ROOT/tests/require_tools.sh"
require_tools Xvfb openbox xdotool dbus-run-session dbus-send timeout "$PYTHON"
require_python_module "$PYTHON" pyatspi python3-pyatspi

. "$ROOT/tests/desktop/session.sh"
start_x 1280 1024 || exit 1
private_accessibility_home
start_openbox || exit 1

check "$SECONDS_OF_STORM s of AT-SPI actions, tree walks and mouse clicks under ThreadSanitizer" \
  timeout $((SECONDS_OF_STORM + 300)) dbus-run-session -- \
  bash "$0" --inside "$BUILD" "$WORK" "$SECONDS_OF_STORM" 2>>"$WORK/bus.log"
echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
