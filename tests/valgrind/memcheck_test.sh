#!/usr/bin/env bash
# The real program in a real (virtual) X window under valgrind's memcheck:
# 1000 clicks on the buttons, the indicators and the rest of the window,
# then "Файл" -> "Выход".  Passes with no memcheck error and no block
# definitely lost; the libraries' own known blocks are suppressed in
# lab8.supp, each with its reason.
#   memcheck_test.sh <build dir> [clicks]
set -euo pipefail
BUILD=$(cd "$1" && pwd)
CLICKS=${2:-1000}
HERE=$(cd "$(dirname "$0")" && pwd)
LAB8="$BUILD/lab8"
. "$HERE/../require_tools.sh"
require_tools valgrind Xvfb xdotool
[ -x "$LAB8" ] || { echo "memcheck_test: no $LAB8" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
vg_pid=
cleanup() {
  [ -n "$vg_pid" ] && kill "$vg_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
  true
}
trap cleanup EXIT

# Our own X server on a display it picks itself.  -noreset: otherwise the
# server resets whenever its last client leaves (each xdotool search below
# is one), and a program connecting during a reset is refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY

start=$(date +%s)
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions="$HERE/lab8.supp" --gen-suppressions=all --num-callers=30 \
  --child-silent-after-fork=yes \
  --log-file="$work/memcheck.log" "$LAB8" &
vg_pid=$!

window=
for _ in $(seq 600); do
  window=$(xdotool search --name '^Лабораторная работа \(сдвигающий регистр\)$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$vg_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "memcheck_test: the window never appeared" >&2
  cat "$work/memcheck.log" >&2
  exit 1
fi
echo "window up after $(($(date +%s) - start)) s"

# One xdotool call: the clicks as one chain, surface coordinates (the
# 20 px menu bar on top).  Buttons D, C, R; the indicators; anywhere
# below the menu bar.
RANDOM=8
targets=("68 180" "68 229" "68 277")
for k in 0 1 2 3 4 5 6 7; do targets+=("310 $((142 + 32 * k + 31))"); done
chain=()
for ((i = 0; i < CLICKS; i++)); do
  if ((i % 4 == 3)); then
    point="$((RANDOM % 792)) $((40 + RANDOM % 526))"
  else
    point=${targets[$((RANDOM % ${#targets[@]}))]}
  fi
  # shellcheck disable=SC2206
  chain+=(mousemove --window "$window" $point click --delay 20 1)
done
chain+=(mousemove --window "$window" 6 10 click --delay 20 1 sleep 0.5 mousemove --window "$window" 40 30 click --delay 20 1)
xdotool "${chain[@]}"
echo "$CLICKS clicks sent after $(($(date +%s) - start)) s"

status=0
for _ in $(seq 3000); do
  kill -0 "$vg_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$vg_pid" 2>/dev/null; then
  echo "memcheck_test: lab8 did not end after \"Выход\" within 300 s" >&2
  exit 1
fi
wait "$vg_pid" || status=$?
vg_pid=
echo "lab8 under memcheck ended with status $status after $(($(date +%s) - start)) s"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|All heap blocks" "$work/memcheck.log" || true
if [ "$status" -ne 0 ] || ! grep -q "ERROR SUMMARY: 0 errors" "$work/memcheck.log"; then
  cat "$work/memcheck.log" >&2
  exit 1
fi
