#!/usr/bin/env bash
# Whole-process start-up of the Windows program under Wine, on a private
# Xvfb + openbox with one persistent wineserver: from exec of wine to the
# first frame on screen showing the finished lab window, beside a bare SDL 2
# window of the same size (bench/bare_window.cpp, cross-built the same way),
# interleaved runs.  The probe points come from the Linux build's headless
# rendering: the Windows build's frames are the same bytes.
#   bench/windows_startup.sh [linux-build] [windows-build] [runs]
# (the Windows build with the benchmarks: scripts/windows_test.sh makes
# build-windows/x86_64-tests)
# Prints "name median_ms min_ms max_ms median_vmhwm_kib median_cpu_ms" per
# program (the figures of the Windows program's own process, not of Wine's
# launcher), the per-run figures on stderr, and the ratios of the medians.
# With BASELINE=path/to/another/lab8.exe that program runs too, as
# baseline, with its ratio to the lab's.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LINUX_BUILD=$(cd "${1:-$ROOT/build}" && pwd)
WINDOWS_BUILD=$(cd "${2:-$ROOT/build-windows/x86_64-tests}" && pwd)
RUNS=${3:-21}
PROBE=$LINUX_BUILD/bench/lab8_startup_probe
BARE_COLOUR=3C8C5A
LAB_EXE=$WINDOWS_BUILD/lab8.exe
BARE_EXE=$WINDOWS_BUILD/bench/lab8_bare_window.exe

. "$ROOT/tests/desktop/session.sh"
. "$ROOT/bench/interleave.sh"

start_x 1280 1024
start_openbox
start_wine "$WORK/prefix"
export HOME=$WORK

mapfile -t LAB_POINTS < <("$LINUX_BUILD/bench/lab8_probe_points")
BARE_POINTS=()
for p in "${LAB_POINTS[@]}"; do BARE_POINTS+=("${p%,*},$BARE_COLOUR"); done

# Wine's launcher starts the program as a process of its own: the probe
# measures that one (--exe) and ends it.  Whatever window is left of it
# (an exit still going on) is closed before the next start.
close_all() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --classname '\.exe$' 2>/dev/null | head -1) || true
    [ -z "$w" ] && return 0
    wmctrl -i -c "$w" 2>/dev/null || true
    sleep 0.05
  done
}
run() { # exe points... -- command
  local out exe=$1
  shift
  out=$("$PROBE" --exe "$exe" --settle-ms 0 --timeout-ms 30000 "$@") || {
    echo "windows_startup: a run failed: $*" >&2
    exit 1
  }
  close_all
  echo "$out"
}
NAMES=(bare lab)
[ -z "${BASELINE:-}" ] || NAMES+=(baseline)
start_one() {
  case "$1" in
    bare) run "$(basename "$BARE_EXE")" "${BARE_POINTS[@]}" -- wine "$BARE_EXE" "$BARE_COLOUR" ;;
    lab) run "$(basename "$LAB_EXE")" "${LAB_POINTS[@]}" -- wine "$LAB_EXE" ;;
    baseline) run "$(basename "$BASELINE")" "${LAB_POINTS[@]}" -- wine "$BASELINE" ;;
  esac
}
interleaved_runs "$RUNS"
print_figures
ratio() { # ratio <what> <figures of lab> <figures of bare> [names]
  # shellcheck disable=SC2086
  echo "ratio ${4:-lab/bare} $1 (medians): $(awk -v a="$(median $2)" -v b="$(median $3)" \
    'BEGIN {printf "%.2f", a / b}')"
}
ratio first_frame "${TIMES[lab]}" "${TIMES[bare]}"
ratio vmhwm "${RSS[lab]}" "${RSS[bare]}"
ratio cpu "${CPU[lab]}" "${CPU[bare]}"
if [ -n "${BASELINE:-}" ]; then
  ratio first_frame "${TIMES[lab]}" "${TIMES[baseline]}" lab/baseline
  ratio vmhwm "${RSS[lab]}" "${RSS[baseline]}" lab/baseline
fi
