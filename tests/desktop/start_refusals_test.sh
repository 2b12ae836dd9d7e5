#!/usr/bin/env bash
# Where the program cannot open its window, it says why in one line and ends
# with status 1: no X server on the display, a display name that is none, a
# screen colour depth it cannot draw on, too little memory, no font at all
# (in a build that carries none; the program carries its own); at every
# larger memory limit it starts cleanly.  With too few file descriptors it
# says what it could not open or skipped and keeps its title, with or
# without a session bus and accessibility.
#   start_refusals_test.sh <build dir>
set -uo pipefail
BUILD=$(cd "${1:?usage: start_refusals_test.sh <build dir>}" && pwd)
LAB8=$BUILD/lab8
TITLE="Лабораторная работа (сдвигающий регистр)"
. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb xdotool xprop dbus-run-session dbus-send /usr/bin/python3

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
. "$(dirname "$0")/processes.sh"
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

# --- fonts ------------------------------------------------------------------------

# fontconfig's matching rules, but no font file at all.
mkdir -p "$work/no-fonts"
cat >"$work/no-fonts/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$work/no-fonts/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
LAB8=$BUILD/lab8_uncarried FONTCONFIG_FILE=$work/no-fonts/fonts.conf run_lab
check "no font at all (a build that carries none) is said, with what to install" \
  refused_with 'no font to draw the texts with: fontconfig finds no face for "Arial" \(install fonts-liberation\)'
FONTCONFIG_FILE=$work/no-fonts/fonts.conf timeout 2 "$LAB8" >"$work/out" 2>"$work/err"
status=$?
check "  ... the program itself draws with the faces it carries (and runs until stopped)" \
  [ "$status" -eq 124 ] && [ ! -s "$work/err" ]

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

# Every limit from 3 to 16 (where accessibility has room), without a
# session bus, with one, and with one where accessibility is on: the window
# comes up, or the start is refused in one line (the dynamic loader's own
# at 3).  Each part skipped for want
# of descriptors (X's locale data, a font, the session bus, accessibility)
# is said once, in a line of the program's own: never a signal, never a
# library's words (libdbus and GLib end the process where they run out).
# Where accessibility is on and not said to be skipped, an AT-SPI client
# finds the program and closes it through "Выход".
skipped_part='^lab8: (cannot read X.s locale data|cannot open font file /|the session bus is left out: too few file descriptors|accessibility: too few file descriptors)'
said_once() {
  [ -z "$(sort "$work/err" | uniq -d)" ] && ! grep -vqE "$skipped_part" "$work/err"
}
lab_ended() { ! kill -0 "$lab_pid" 2>/dev/null; }
accessibility_decided() {
  grep -q '^lab8: accessibility: ' "$work/err" || grep -q libatk-bridge "/proc/$lab_pid/maps"
}
fd_rows() { # fd_rows <nobus|bus|a11y>: prints each odd limit, fails if any
  local n status odd='' reached=''
  if [ "$1" = a11y ]; then
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
      variant:boolean:true >/dev/null || odd+="the switch could not be set; "
  fi
  for n in $(seq 3 16); do
    start_with_fds "$n"
    status=
    if window_of_lab visible; then
      if [ "$1" = a11y ] && ! wait_for 10 accessibility_decided; then
        odd+="-n $n: accessibility neither started nor said to be skipped in 10 s; "
        kill -TERM "$lab_pid"
      elif [ "$1" = a11y ] && ! grep -q '^lab8: accessibility: ' "$work/err"; then
        reached+="$n "
        "$PYTHON" "$CLIENT" exit >"$work/client" 2>&1 ||
          odd+="-n $n: the AT-SPI client failed: $(grep FAIL "$work/client" | tr '\n' '|'); "
        wait_for 5 lab_ended || {
          odd+="-n $n: still running 5 s after \"Выход\"; "
          kill -KILL "$lab_pid"
        }
      else
        sleep 0.5 # started: whatever it skips is said by now
        kill -TERM "$lab_pid"
      fi
      wait "$lab_pid"
      status=$?
      [ "$status" -eq 0 ] || odd+="-n $n: closed with status $status; "
      said_once || odd+="-n $n: $(tr '\n' '|' <"$work/err"); "
    elif kill -0 "$lab_pid" 2>/dev/null; then
      kill -KILL "$lab_pid"
      wait "$lab_pid"
      odd+="-n $n: no window in 5 s: $(tr '\n' '|' <"$work/err"); "
    else
      wait "$lab_pid"
      status=$?
      if [ "$status" -eq 127 ] && grep -q 'error while loading shared libraries' "$work/err"; then
        : # the dynamic loader's refusal, before the program runs
      elif ! refused_with "cannot open display .*: too few file descriptors \(the limit is $n\)" \
        >/dev/null; then
        odd+="-n $n: status $status: $(tr '\n' '|' <"$work/err"); "
      fi
    fi
    lab_pid=
  done
  if [ "$1" = a11y ]; then
    [ -n "$reached" ] && echo "     accessibility ran at -n $reached" ||
      odd+="accessibility had room at no limit; "
  fi
  [ -z "$odd" ] || echo "     $1: $odd"
  [ -z "$odd" ]
}
PYTHON=/usr/bin/python3 # Debian's, which has python3-pyatspi
CLIENT=$(cd "$(dirname "$0")/../accessibility" && pwd)/atspi_client.py
export LAB8 work PYTHON CLIENT skipped_part
export -f fd_rows start_with_fds window_of_lab wait_for said_once accessibility_decided refused_with \
  lab_ended
mkdir -m 700 "$work/runtime"
check "ulimit -n 3 to 16 without a session bus: one line a part skipped, never a signal" \
  env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" bash -c 'fd_rows nobus'
# (The bus daemons' own chatter goes to a log.)
check "  ... with a session bus" \
  env XDG_RUNTIME_DIR="$work/runtime" timeout 120 dbus-run-session -- bash -c 'fd_rows bus' \
  2>>"$work/buses.log"
check "  ... with accessibility on" \
  env XDG_RUNTIME_DIR="$work/runtime" timeout 120 dbus-run-session -- bash -c 'fd_rows a11y' \
  2>>"$work/buses.log"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
