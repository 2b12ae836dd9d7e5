#!/usr/bin/env bash
# Whole-process start-up under a real X session (Xvfb + openbox): from exec
# to the first frame on screen showing the finished lab window, beside the
# same for its peers, in interleaved runs:
#   bare            a bare SDL 2 software window of the same size
#   bare_nocompose  the same without the input method's compose table,
#                   which the lab does not load either
#   bare_nobus      the same again, also without a D-Bus session bus
#                   started for it, which the lab does not start either
#   xlib            a raw Xlib window of the same size: the floor
#   lab             the program
#   bare_2x, lab_2x the bare window without compose table at twice the size,
#                   and the program, on a second session with Xft.dpi 192
#   bench/startup.sh [build-dir] [runs]
# With BASELINE=path/to/another/lab8 that program runs too, as baseline and
# baseline_2x: a change's effect measured in the same interleaved runs.
# Prints "name median_ms min_ms max_ms median_vmhwm_kib median_cpu_ms" per
# program, and the per-run figures on stderr.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
RUNS=${2:-31}
PROBE="$BUILD/bench/lab8_startup_probe"
BARE_COLOUR=3C8C5A

. "$ROOT/tests/desktop/session.sh"
. "$ROOT/bench/interleave.sh"

# Every program runs in a home of the run's own and in a session without a
# D-Bus session bus, as a plain X session is: what the peers start and write
# there (libdbus starts a bus for SDL and writes its address under ~/.dbus)
# stays in the run.
export HOME=$WORK/home
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
start_bench_sessions
unset WAYLAND_DISPLAY

# The finished lab window's colours at its probe points, from a headless
# rendering of the same program; the peers show their plain colour there.
mapfile -t LAB_1X < <("$BUILD/bench/lab8_probe_points" 1)
mapfile -t LAB_2X < <("$BUILD/bench/lab8_probe_points" 2)
plain() { local p; for p in "$@"; do echo "${p%,*},$BARE_COLOUR"; done; }
mapfile -t BARE_1X < <(plain "${LAB_1X[@]}")
mapfile -t BARE_2X < <(plain "${LAB_2X[@]}")
echo "lab probe points: ${LAB_1X[*]}; at 2x: ${LAB_2X[*]}" >&2

probe() {  # display points... -- command
  local display=$1 out
  shift
  out=$(DISPLAY=$display "$PROBE" "$@") || { echo "startup: a run failed: $*" >&2; exit 1; }
  echo "$out"
}
BARE="$BUILD/bench/lab8_bare_window"
NAMES=(bare bare_nocompose bare_nobus xlib lab bare_2x lab_2x)
[ -z "${BASELINE:-}" ] || NAMES+=(baseline baseline_2x)
start_one() {  # name
  case "$1" in
    bare) probe "$DISPLAY_1X" "${BARE_1X[@]}" -- "$BARE" "$BARE_COLOUR" ;;
    bare_nocompose)
      probe "$DISPLAY_1X" "${BARE_1X[@]}" -- env XCOMPOSEFILE=/dev/null "$BARE" "$BARE_COLOUR" ;;
    bare_nobus)
      probe "$DISPLAY_1X" "${BARE_1X[@]}" -- env XCOMPOSEFILE=/dev/null \
        DBUS_SESSION_BUS_ADDRESS=disabled: "$BARE" "$BARE_COLOUR" ;;
    xlib) probe "$DISPLAY_1X" "${BARE_1X[@]}" -- "$BUILD/bench/lab8_xlib_window" "$BARE_COLOUR" ;;
    lab) probe "$DISPLAY_1X" "${LAB_1X[@]}" -- "$BUILD/lab8" ;;
    bare_2x)
      probe "$DISPLAY_2X" "${BARE_2X[@]}" -- env XCOMPOSEFILE=/dev/null "$BARE" "$BARE_COLOUR" \
        1584 1132 ;;
    lab_2x) probe "$DISPLAY_2X" "${LAB_2X[@]}" -- "$BUILD/lab8" ;;
    baseline) probe "$DISPLAY_1X" "${LAB_1X[@]}" -- "$BASELINE" ;;
    baseline_2x) probe "$DISPLAY_2X" "${LAB_2X[@]}" -- "$BASELINE" ;;
  esac
}
interleaved_runs "$RUNS"
print_figures
