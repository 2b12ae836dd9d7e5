#!/usr/bin/env bash
# Where the program cannot open its window, it says why in one line and ends
# with status 1: no X server on the display, a display name that is none, a
# screen colour depth it cannot draw on, too little memory.  With too few
# file descriptors it says what it could not open and keeps its title.
#   start_refusals_test.sh <build dir>
set -uo pipefail
BUILD=$(cd "${1:?usage: start_refusals_test.sh <build dir>}" && pwd)
LAB8=$BUILD/lab8
TITLE="Лабораторная работа (сдвигающий регистр)"
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb xdotool xprop

work=$(mktemp -d)
xvfb_pids=()
lab_pid=
cleanup() {
  local p
  [ -n "$lab_pid" ] && kill -KILL "$lab_pid" 2>/dev/null
  for p in "${xvfb_pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
  true
}
trap cleanup EXIT
. "$(dirname "$0")/check.sh"
unset XAUTHORITY WAYLAND_DISPLAY SDL_VIDEODRIVER
export HOME=$work LC_ALL=C.UTF-8

# A private Xvfb of the given depth; sets XDISPLAY.
start_xvfb() { # start_xvfb <depth>
  local file=$work/display.$1
  Xvfb -displayfd 3 -screen 0 1024x768x"$1" -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 200); do [ -s "$file" ] && break; sleep 0.05; done
  XDISPLAY=":$(head -n1 "$file")"
}

# Runs the program to its end (at most 10 s); its stderr in $work/err.
run_lab() {
  timeout 10 "$LAB8" >"$work/out" 2>"$work/err"
  status=$?
}

# One line on stderr that matches the pattern, nothing on stdout, status 1.
refused_with() { # refused_with <extended regex>
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && [ ! -s "$work/out" ] &&
    grep -qE "^lab8: $1\$" "$work/err"; then
    return 0
  fi
  echo "     status $status, $lines lines: $(head -c 400 "$work/err")"
  return 1
}

# Waits up to 5 s for the program's window (mapped, with "visible"); its id
# in WIN.  Fails at once when the program has ended.
window_of_lab() { # window_of_lab [visible]
  local only=()
  [ "${1:-}" = visible ] && only=(--onlyvisible)
  for _ in $(seq 100); do
    WIN=$(xdotool search "${only[@]}" --pid "$lab_pid" 2>/dev/null | head -n1)
    [ -n "$WIN" ] && return 0
    kill -0 "$lab_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# --- displays ---------------------------------------------------------------------

n=100
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
DISPLAY=:$n run_lab
check "DISPLAY=:$n (no server) names the display and says none is there" \
  refused_with "cannot open display :$n: no X server there"
for name in garbage :abc "host:x.y"; do
  DISPLAY=$name run_lab
  check "DISPLAY=$name is said to be no display name" \
    refused_with "cannot open display $name: not a display name .*"
done

# --- colour depths ----------------------------------------------------------------

for depth in 8 30; do
  start_xvfb "$depth"
  DISPLAY=$XDISPLAY run_lab
  check "a $depth-bit screen is refused, saying which depths work" \
    refused_with "cannot open a window: the screen's colour depth of $depth bits is not supported \(15, 16 and 24 bits are\)"
done
start_xvfb 24
export DISPLAY=$XDISPLAY

# --- memory -----------------------------------------------------------------------

# Address-space limits rising from where the dynamic loader cannot even map
# the libraries to where the window comes up: every limit in between ends
# with the one line.
said_memory=0
started_at=
odd=
for ((kib = 20 * 1024; kib <= 48 * 1024; kib += 128)); do
  (
    ulimit -v "$kib"
    exec timeout 2 "$LAB8" >"$work/out" 2>"$work/err"
  )
  status=$?
  if [ "$status" -eq 124 ]; then
    started_at=$kib
    break
  fi
  if [ "$status" -eq 127 ] && grep -qE 'error while loading shared libraries|cannot allocate TLS' "$work/err"; then
    continue # the dynamic loader's own refusal, before the program runs
  fi
  if refused_with "out of memory" >/dev/null; then
    said_memory=$((said_memory + 1))
  else
    odd+="$kib KiB: status $status: $(head -c 300 "$work/err" | tr '\n' '|'); "
  fi
done
echo "     memory: $said_memory limits said 'out of memory', the window came up at ${started_at:-?} KiB"
check "every limit too small to start says, in one line, that memory ran out" [ -z "$odd" ]
[ -n "$odd" ] && echo "     $odd"
check "  ... at some limits (and the window comes up at a larger one)" \
  [ "$said_memory" -gt 0 ] && [ -n "$started_at" ]

# Up from there, through the limits where the reading thread starts beside
# the window (a thread's heap and stack are address space too): the window
# comes up without a word and SIGTERM closes it, or memory is said to run
# out.  Never a signal, never a library's own complaint.
odd=
for mib in $(seq 30 2 70); do
  (
    ulimit -v $((mib * 1024))
    exec "$LAB8" >"$work/out" 2>"$work/err"
  ) &
  lab_pid=$!
  if window_of_lab visible; then
    sleep 0.3 # the start is over: the window is painted
    kill -TERM "$lab_pid"
    wait "$lab_pid"
    status=$?
    [ "$status" -eq 0 ] && [ ! -s "$work/err" ] ||
      odd+="$mib MiB: came up, then status $status: $(head -c 300 "$work/err" | tr '\n' '|'); "
  elif kill -0 "$lab_pid" 2>/dev/null; then
    kill -KILL "$lab_pid"
    wait "$lab_pid"
    odd+="$mib MiB: no window in 5 s: $(head -c 300 "$work/err" | tr '\n' '|'); "
  else
    wait "$lab_pid"
    status=$?
    refused_with "out of memory" >/dev/null ||
      odd+="$mib MiB: status $status: $(head -c 300 "$work/err" | tr '\n' '|'); "
  fi
  lab_pid=
done
check "from 30 to 70 MiB every limit starts cleanly or says memory ran out" [ -z "$odd" ]
[ -n "$odd" ] && echo "     $odd"

# --- file descriptors --------------------------------------------------------------

# The program with only <limit> descriptors, none but 0-2 open at its start.
start_with_fds() { # start_with_fds <limit>
  bash -c 'for n in $(ls /proc/$$/fd); do [ "$n" -gt 2 ] && [ -e "/proc/$$/fd/$n" ] && eval "exec $n>&-"; done
           ulimit -n "$1"; exec "$0"' "$LAB8" "$1" >"$work/out" 2>"$work/err" &
  lab_pid=$!
}
prop() { xprop -id "$WIN" -notype "$1" | sed -e "s/^$1 = //" -e 's/^"//' -e 's/"$//'; }

start_with_fds 5
if window_of_lab; then
  sleep 0.5 # painted, so every font it wanted was asked for
  check "ulimit -n 5: the window keeps its title (_NET_WM_NAME)" [ "$(prop _NET_WM_NAME)" = "$TITLE" ]
  check "  ... and WM_NAME" [ "$(prop WM_NAME)" = "$TITLE" ]
  # The fonts are read before the X connection takes the last descriptors,
  # or after it; a font that could not be opened is said, with the reason.
  fonts_said() {
    ! grep -q "font" "$work/err" ||
      grep -qE '^lab8: cannot open font file /[^:]+: Too many open files' "$work/err"
  }
  check "  ... and says which font it could not open, if any, and why" fonts_said
  check "  ... and what else it could not read" grep -q "^lab8: cannot read X's locale data" "$work/err"
  kill -TERM "$lab_pid"
  wait "$lab_pid"
  check "  ... and closes with status 0" [ $? -eq 0 ]
else
  check "ulimit -n 5: the window comes up ($(cat "$work/err"))" false
fi
lab_pid=
start_with_fds 4
wait "$lab_pid"
status=$?
lab_pid=
check "ulimit -n 4 (no room for its X connections) is said so" \
  refused_with "cannot open display $DISPLAY: too few file descriptors \(the limit is 4\)"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
