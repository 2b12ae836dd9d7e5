#!/usr/bin/env bash
# The accessibility bus stops answering (its daemon SIGSTOPped) while the
# bridge is joining it: the program must still close at once.  For "Выход"
# and for SIGTERM, in a private Xvfb with openbox and a session bus of its
# own: the window is gone and the process has ended within 2 s, status 0.
# Usage: stopped_bus_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: stopped_bus_test.sh <build-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
LAB8=$BUILD/lab8
TITLE='^Лабораторная работа \(сдвигающий регистр\)$'

# Inside a private session bus: one way to close (see the end of the file).
if [ "${1:-}" = --inside ]; then
  shift
  HOW=$1 LAB8=$2 WORK=$3
  . "$ROOT/tests/desktop/processes.sh"
  bus() { timeout 10 dbus-send --session --print-reply "$@"; }
  bus --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || {
    echo "FAIL $HOW: no accessibility launcher"
    exit 1
  }
  bus --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  launcher=$(bus --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
    string:org.a11y.Bus | awk '/uint32/ {print $2}')
  daemon=$(ps -o pid= --ppid "$launcher" -o comm= | awk '$2 == "dbus-daemon" {print $1}')
  [ -n "$daemon" ] || { echo "FAIL $HOW: no accessibility bus daemon"; exit 1; }
  kill -STOP "$daemon"
  trap 'kill -CONT "$daemon" 2>/dev/null' EXIT

  "$LAB8" >"$WORK/lab8-$HOW.log" 2>&1 &
  LAB_PID=$!
  window() { timeout 5 xdotool search --onlyvisible --pid "$LAB_PID" --name "$TITLE" 2>/dev/null | head -1; }
  window_up() { [ -n "$(window)" ]; }
  window_gone() { [ -z "$(window)" ]; }
  in_bridge() { grep -q libatk-bridge "/proc/$LAB_PID/maps"; }
  wait_for 10 window_up || { echo "FAIL $HOW: no window"; exit 1; }
  # The bridge's thread is on its way into the stopped bus.
  wait_for 10 in_bridge || { echo "FAIL $HOW: the bridge never started"; exit 1; }
  sleep 0.5
  win=$(window)
  start=${EPOCHREALTIME/./}
  case $HOW in
    menu) xdotool mousemove --window "$win" 18 10 click 1 sleep 0.3 mousemove --window "$win" 40 30 click 1 ;;
    sigterm) kill -TERM "$LAB_PID" ;;
  esac
  result=0
  if wait_for 2 window_gone; then
    echo "ok   $HOW: the window is gone after $(((${EPOCHREALTIME/./} - start) / 1000)) ms"
  else
    echo "FAIL $HOW: the window is still there after 2 s"
    result=1
  fi
  if wait_for 2 ended "$LAB_PID"; then
    echo "ok   $HOW: the process ended after $(((${EPOCHREALTIME/./} - start) / 1000)) ms"
    wait "$LAB_PID"
    status=$?
    if [ "$status" -ne 0 ]; then echo "FAIL $HOW: exit status $status"; result=1; fi
  else
    echo "FAIL $HOW: still running 2 s later"
    kill -KILL "$LAB_PID"
    result=1
  fi
  if grep -q . "$WORK/lab8-$HOW.log"; then
    echo "     its stderr: $(head -c 300 "$WORK/lab8-$HOW.log")"
  fi
  exit $result
fi

. "$ROOT/tests/require_tools.sh"
require_tools Xvfb openbox xdotool dbus-run-session dbus-send timeout ps

. "$ROOT/tests/desktop/session.sh"
private_accessibility_home

for how in menu sigterm; do
  echo "--- closed by $how while the accessibility bus is stopped"
  # A fresh display each time: the stopped bus's address stays on the
  # root window after its session ends.
  start_x 1280 1024 || exit 1
  start_openbox || exit 1
  check "$how: gone at once" timeout 60 dbus-run-session -- bash "$0" --inside "$how" "$LAB8" "$WORK" 2>>"$WORK/bus.log"
done

[ "$FAILURES" -eq 0 ]
