#!/usr/bin/env bash
# Many windows of the program on one desktop, each closed the ways a user
# closes it: "Файл" -> "Выход", the frame's close box, and the window
# manager's close request (wmctrl -c), in rounds.  Every instance must end
# with status 0 and print nothing: an X error that arrives for a window the
# program has just destroyed is no failure.
#   many_closes_test.sh <build dir> [instances] [rounds]
set -uo pipefail
BUILD=$(cd "${1:?usage: many_closes_test.sh <build dir> [instances] [rounds]}" && pwd)
INSTANCES=${2:-24}
ROUNDS=${3:-2}
LAB8=$BUILD/lab8
TITLE='^Лабораторная работа \(сдвигающий регистр\)$'
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb openbox xdotool xprop xwininfo wmctrl

. "$(dirname "$0")/session.sh"

pids=()
# This round's instances, all still ours: none is waited for before the end.
end_instances() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  true
}
start_x 1600 1200 || exit 1
unset WAYLAND_DISPLAY
export HOME=$WORK XDG_CONFIG_HOME=$WORK/config
start_openbox || exit 1
session_at_end end_instances

# The window of pid $1, once it is mapped, framed and painted.
window_of() {
  local id
  for _ in $(seq 200); do
    id=$(x xdotool search --all --pid "$1" --name "$TITLE" 2>/dev/null | head -n1)
    if [ -n "$id" ] && x xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# The window on top, so that a click at its place lands on it.
raise() {
  x wmctrl -i -a "$1"
  for _ in $(seq 40); do
    [ "$(x xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(printf '0x%x' "$1")" ] && return 0
    sleep 0.05
  done
  return 1
}

close_by_menu() {
  raise "$1" || return 1
  x xdotool mousemove --window "$1" 18 10 click 1 sleep 0.2 mousemove --window "$1" 40 30 click 1
}

# openbox puts the close button at the right end of the title bar.
close_by_close_box() {
  raise "$1" || return 1
  local geometry extents
  read -ra geometry <<<"$(x xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} END {print x, y, w}')"
  read -ra extents <<<"$(x xprop -id "$1" -notype _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5}')"
  x xdotool mousemove $((geometry[0] + geometry[2] + extents[1] - 12)) $((geometry[1] - extents[2] / 2)) \
    click 1
}

close_by_wm() { x wmctrl -i -c "$1"; }

closers=(close_by_menu close_by_close_box close_by_wm)
for ((round = 1; round <= ROUNDS; round++)); do
  echo "# round $round: $INSTANCES windows"
  pids=()
  for ((i = 0; i < INSTANCES; i++)); do
    "$LAB8" >"$WORK/out.$i" 2>"$WORK/err.$i" &
    pids+=($!)
  done
  windows=()
  for ((i = 0; i < INSTANCES; i++)); do
    windows+=("$(window_of "${pids[$i]}")") || true
  done
  check "all $INSTANCES windows come up" [ "$(printf '%s\n' "${windows[@]}" | grep -c .)" -eq "$INSTANCES" ]
  # Closed in turn, so that each goes while the others are still open.
  for ((i = 0; i < INSTANCES; i++)); do
    [ -n "${windows[$i]}" ] && "${closers[$((i % 3))]}" "${windows[$i]}"
  done
  for ((i = 0; i < INSTANCES; i++)); do
    for _ in $(seq 100); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.05; done
  done
  bad=()
  for ((i = 0; i < INSTANCES; i++)); do
    if kill -0 "${pids[$i]}" 2>/dev/null; then
      bad+=("$i (${closers[$((i % 3))]}): still running")
      kill -KILL "${pids[$i]}"
      wait "${pids[$i]}"
      continue
    fi
    wait "${pids[$i]}"
    status=$?
    if [ "$status" -ne 0 ] || [ -s "$WORK/err.$i" ] || [ -s "$WORK/out.$i" ]; then
      bad+=("$i (${closers[$((i % 3))]}): status $status $(head -c 300 "$WORK/err.$i" | tr '\n' ' ')")
    fi
  done
  pids=() # all waited for: none is ours any more
  check "every instance ended with status 0 and said nothing" [ "${#bad[@]}" -eq 0 ]
  for b in "${bad[@]}"; do echo "     $b"; done
done

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
