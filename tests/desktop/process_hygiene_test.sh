#!/usr/bin/env bash
# What the program leaves in the process table, and how it takes SIGTERM,
# SIGINT and SIGHUP (a logout, a closed terminal): at once while it is still
# starting (even with an X authority file that never ends), as a clean close
# once its window is up; no process of its making outlives it, with no
# session bus or with one; a session bus that is there is still used.
#   process_hygiene_test.sh <build dir>
set -uo pipefail
BUILD=$(cd "${1:?usage: process_hygiene_test.sh <build dir>}" && pwd)
# A background job of a script starts with SIGINT ignored, which the
# program leaves so; these runs are given it back, as from a terminal.
LAB8=(env --default-signal=INT "$BUILD/lab8")
TITLE='^Лабораторная работа \(сдвигающий регистр\)$'
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb xdotool dbus-daemon dbus-send

. "$(dirname "$0")/session.sh"

lab_pid=
# The program as it stands, at once: it may be stuck connecting.
kill_lab() { [ -z "$lab_pid" ] || kill -KILL "$lab_pid" 2>/dev/null; }
start_bare_x 1280 1024 || exit 1
session_at_end kill_lab

# Every process started here carries this mark in its environment, and so
# does anything it starts: the mark finds them in the process table.
export LAB8_HYGIENE_MARK=$RANDOM$RANDOM$$
marked() {
  local environ pid
  for environ in $(grep -l -a -z -x "LAB8_HYGIENE_MARK=$LAB8_HYGIENE_MARK" /proc/[0-9]*/environ \
    2>/dev/null); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] && continue
    echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
}
nothing_left() {
  local left
  for _ in $(seq 20); do
    left=$(marked)
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  echo "     left running: $left"
  # Ours to end: they carry our mark.
  awk '{print $1}' <<<"$left" | xargs -r kill -KILL 2>/dev/null
  return 1
}

window_up() {
  for _ in $(seq 200); do
    xdotool search --all --pid "$lab_pid" --name "$TITLE" >/dev/null 2>&1 && return 0
    kill -0 "$lab_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Waits up to $1 s for the program to end; its status in $status.
ended_within() {
  local tries=$(($1 * 20))
  while ((tries-- > 0)); do
    if ! kill -0 "$lab_pid" 2>/dev/null; then
      wait "$lab_pid"
      status=$?
      lab_pid=
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# The program is busy at start when it has used a second of CPU.
busy_for_a_second() {
  local ticks hz
  hz=$(getconf CLK_TCK)
  for _ in $(seq 100); do
    ticks=$(awk '{print $14 + $15}' "/proc/$lab_pid/stat" 2>/dev/null) || return 1
    [ "$ticks" -ge "$hz" ] && return 0
    sleep 0.05
  done
  return 1
}

# --- the stop signals -----------------------------------------------------------

# An endless authority file: Xlib reads it for ever while connecting.
for sig in TERM INT HUP; do
  XAUTHORITY=/dev/zero "${LAB8[@]}" 2>"$WORK/err" &
  lab_pid=$!
  if busy_for_a_second; then
    kill -"$sig" "$lab_pid"
    check "SIG$sig while it connects ends it at once" ended_within 1
    check "  ... by the signal itself" [ "${status:-0}" -eq $((128 + $(kill -l "$sig"))) ]
  else
    check "XAUTHORITY=/dev/zero keeps it connecting (it ended: $(cat "$WORK/err"))" false
  fi
  check "  ... and nothing of its making is left" nothing_left
done

for sig in TERM INT HUP; do
  "${LAB8[@]}" 2>"$WORK/err" &
  lab_pid=$!
  if window_up; then
    kill -"$sig" "$lab_pid"
    check "SIG$sig with the window up closes it" ended_within 3
    check "  ... with status 0 and not a word" [ "${status:-1}" -eq 0 ] && [ ! -s "$WORK/err" ]
  else
    check "the window comes up ($(cat "$WORK/err"))" false
  fi
done

# --- no session bus ---------------------------------------------------------------

pids=()
for i in 1 2 3 4; do
  "${LAB8[@]}" 2>"$WORK/err.$i" &
  pids+=($!)
done
up=0
for lab_pid in "${pids[@]}"; do window_up && up=$((up + 1)); done
lab_pid=
check "four windows come up without a session bus" [ "$up" -eq 4 ]
for p in "${pids[@]}"; do
  for id in $(xdotool search --all --pid "$p" --name "$TITLE" 2>/dev/null); do
    xdotool windowraise "$id" mousemove --window "$id" 18 10 click 1 sleep 0.2 \
      mousemove --window "$id" 40 30 click 1
  done
done
statuses=
for lab_pid in "${pids[@]}"; do
  if ended_within 5; then statuses+="$status "; else statuses+="running "; fi
done
check "each closed through its menu with status 0" [ "$statuses" = "0 0 0 0 " ]
check "  ... saying nothing" [ -z "$(cat "$WORK"/err.*)" ]
check "no bus daemon or helper of theirs outlives them" nothing_left

# --- a session bus that is there -------------------------------------------------

start_bus || exit 1
bus=$SESSION_BUS
# The pids of the bus's clients.
bus_clients() {
  local name
  for name in $(dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.ListNames | grep -o '":1\.[0-9]*"' | tr -d '"'); do
    dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      awk '/uint32/ {print $2}'
  done
}
client_of_bus() {
  for _ in $(seq 20); do
    grep -qx "$lab_pid" <<<"$(bus_clients)" && return 0
    sleep 0.1
  done
  echo "     the bus's clients: $(bus_clients | tr '\n' ' '), lab8: $lab_pid"
  return 1
}
DBUS_SESSION_BUS_ADDRESS=$bus "${LAB8[@]}" 2>"$WORK/err" &
lab_pid=$!
if window_up; then
  check "with a session bus, the program is its client" client_of_bus
  kill -TERM "$lab_pid"
  check "  ... and closes with status 0" ended_within 3
  check "  ... saying nothing" [ "${status:-1}" -eq 0 ] && [ ! -s "$WORK/err" ]
else
  check "the window comes up with a session bus ($(cat "$WORK/err"))" false
fi
end_child "$BUS_PID"
check "nothing of its making outlives it" nothing_left

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
