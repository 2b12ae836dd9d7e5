#!/usr/bin/env bash
# Address space so short (ulimit -v around 30 MiB) that the accessibility
# thread cannot start, with a session bus there to follow: the program
# says so in one line and goes on without it, and closes with status 0.
# The limits from 26 to 36 MiB each either refuse the start in one line or
# bring the window up; none may abort.
# Usage: thread_refused_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: thread_refused_test.sh <build-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
LAB8=$BUILD/lab8
TITLE='^Лабораторная работа \(сдвигающий регистр\)$'
REFUSED='^lab8: accessibility: cannot start its thread \(.+\); going on without it$'

. "$ROOT/tests/require_tools.sh"
require_tools Xvfb xdotool dbus-daemon

. "$ROOT/tests/desktop/session.sh"
start_bare_x 1280 1024 || exit 1
start_bus || exit 1
export DBUS_SESSION_BUS_ADDRESS=$SESSION_BUS
unset NO_AT_BRIDGE

lab_pid=
window_up() { [ -n "$(timeout 5 xdotool search --onlyvisible --pid "$lab_pid" --name "$TITLE" 2>/dev/null)" ]; }
up_or_ended() { window_up || ended "$lab_pid"; }

went_on_without=0
for ((mib = 26; mib <= 36; mib++)); do
  (
    ulimit -v $((mib * 1024))
    exec "$LAB8"
  ) >/dev/null 2>"$WORK/err" &
  lab_pid=$!
  session_child "$lab_pid"
  wait_for 20 up_or_ended
  up=no
  if window_up; then
    up=yes
    kill -TERM "$lab_pid"
  fi
  wait_for 10 ended "$lab_pid" || kill -KILL "$lab_pid"
  wait "$lab_pid"
  status=$?
  session_forget "$lab_pid"
  lines=$(wc -l <"$WORK/err")
  said=$(head -c 300 "$WORK/err")
  if ((status >= 128)); then
    check "ulimit -v $mib MiB: no abort (status $status: $said)" false
  elif [ $up = yes ]; then
    check "ulimit -v $mib MiB: up, then closed with status 0 (status $status)" [ "$status" -eq 0 ]
    if [ "$lines" -ne 0 ]; then
      check "  ... saying one line only, that it goes on without accessibility ($said)" \
        [ "$lines" -eq 1 ] && grep -qE "$REFUSED" "$WORK/err"
      went_on_without=$((went_on_without + 1))
    fi
  else
    check "ulimit -v $mib MiB: refused in one line ($said)" [ "$lines" -eq 1 ] && grep -q '^lab8: ' "$WORK/err"
  fi
done
check "at one limit at least, the window came up without accessibility ($went_on_without)" \
  [ "$went_on_without" -gt 0 ]

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
