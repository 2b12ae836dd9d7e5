#!/usr/bin/env bash
# The AddressSanitizer and UBSan build of the real program, closed the ways a
# user closes it, without a session bus and with one: every close ends with
# status 0 and no sanitizer report.  Then the leak suppressions themselves:
# a block lost in project code still fails the run, one that the library
# keeps is hidden.
#   sanitized_close.sh <sanitizer build dir>
set -uo pipefail
BUILD=$(cd "${1:?usage: sanitized_close.sh <sanitizer build dir>}" && pwd)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
LAB8=$BUILD/lab8
PLANTED=$BUILD/tests/planted_leak
TITLE='^Лабораторная работа \(сдвигающий регистр\)$'
# As scripts/sanitize.sh sets them, for a run on its own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0}
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb xdotool dbus-daemon

. "$ROOT/tests/desktop/session.sh"

lab_pid=
kill_lab() { [ -z "$lab_pid" ] || kill -KILL "$lab_pid" 2>/dev/null; }
start_bare_x 1280 1024 || exit 1
session_at_end kill_lab

window_up() {
  for _ in $(seq 400); do
    WIN=$(xdotool search --all --pid "$lab_pid" --name "$TITLE" 2>/dev/null | head -n1)
    [ -n "$WIN" ] && return 0
    kill -0 "$lab_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
by_menu() { xdotool mousemove --window "$WIN" 18 10 click 1 sleep 0.3 mousemove --window "$WIN" 40 30 click 1; }
by_signal() { kill -TERM "$lab_pid"; }

# A clean close: status 0 and not one line from the sanitizers.
closes_clean() { # closes_clean <how>
  env --default-signal=INT "$LAB8" 2>"$WORK/err" &
  lab_pid=$!
  window_up || { echo "     no window: $(head -c 300 "$WORK/err")"; return 1; }
  sleep 0.3
  "$1"
  local tries=400
  while ((tries-- > 0)) && kill -0 "$lab_pid" 2>/dev/null; do sleep 0.05; done
  wait "$lab_pid"
  local status=$?
  lab_pid=
  if [ "$status" -ne 0 ] || grep -qE 'Sanitizer|runtime error' "$WORK/err"; then
    echo "     status $status: $(grep -E 'SUMMARY|ERROR|runtime error' "$WORK/err" | head -3)"
    return 1
  fi
}

check "no session bus: \"Выход\" ends it with 0, no report" closes_clean by_menu
check "no session bus: SIGTERM ends it with 0, no report" closes_clean by_signal
start_bus || exit 1
export DBUS_SESSION_BUS_ADDRESS=$SESSION_BUS
check "a session bus: \"Выход\" ends it with 0, no report" closes_clean by_menu
check "a session bus: SIGTERM ends it with 0, no report" closes_clean by_signal

# The suppressions: anchored in the libraries, so project code is not hidden.
"$PLANTED" project 2>"$WORK/planted"
status=$?
check "a block lost in project code still fails the run" \
  [ "$status" -ne 0 ] && grep -q 'PlantedLeakInProjectCode' "$WORK/planted"
"$PLANTED" library 2>"$WORK/planted"
check "a block libdbus keeps is suppressed" [ $? -eq 0 ] && ! grep -q 'LeakSanitizer' "$WORK/planted"
LSAN_OPTIONS=print_suppressions=0 "$PLANTED" library 2>"$WORK/planted"
check "  ... and is a leak without the suppressions" [ $? -ne 0 ]

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
