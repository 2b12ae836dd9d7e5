#!/usr/bin/env bash
# Whole-process start-up under a real X session (Xvfb + openbox): from exec
# to the first frame on screen showing the finished lab window, beside the
# same for a bare SDL 2 window of the same size, interleaved runs.
#   bench/startup.sh [build-dir] [runs]
# Prints "name median_ms min_ms max_ms median_vmhwm_kib median_cpu_ms" per
# program, and the per-run figures on stderr.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
RUNS=${2:-15}
PROBE="$BUILD/bench/lab8_startup_probe"
BARE_COLOUR=3C8C5A

xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  true
}
trap cleanup EXIT

n=150
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$n"
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done

# The finished lab window's colours at its probe points, from a headless
# rendering of the same program.
mapfile -t LAB_POINTS < <("$BUILD/bench/lab8_probe_points")
BARE_POINTS=()
for p in "${LAB_POINTS[@]}"; do BARE_POINTS+=("${p%,*},$BARE_COLOUR"); done
echo "lab probe points: ${LAB_POINTS[*]}" >&2

run() {  # points... -- command
  local out
  out=$("$PROBE" "$@") || { echo "startup: a run failed: $*" >&2; exit 1; }
  echo "$out"
}
# The programs timed, by name: the lab, the bare SDL 2 window, and the bare
# window again without the input method's compose table (which the lab does
# not load), so the floor can be read both ways.
NAMES=(bare bare_nocompose lab)
start_one() {  # name
  case "$1" in
    bare) run "${BARE_POINTS[@]}" -- "$BUILD/bench/lab8_bare_window" "$BARE_COLOUR" ;;
    bare_nocompose)
      run "${BARE_POINTS[@]}" -- env XCOMPOSEFILE=/dev/null "$BUILD/bench/lab8_bare_window" \
        "$BARE_COLOUR" ;;
    lab) run "${LAB_POINTS[@]}" -- "$BUILD/lab8" ;;
  esac
}
declare -A times rss cpu
# One untimed run of each, so all start from a warm page cache.
for name in "${NAMES[@]}"; do start_one "$name" >/dev/null; done
for i in $(seq "$RUNS"); do
  line="run $i:"
  for name in "${NAMES[@]}"; do
    read -r _ t _ r _ c < <(start_one "$name")
    times[$name]+="$t "; rss[$name]+="$r "; cpu[$name]+="$c "
    line+=" $name $t ms $r KiB cpu $c ms;"
  done
  echo "$line" >&2
done

stats() {  # values... -> median min max
  printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%s %s %s", m, v[1], v[NR] }'
}
median() { stats "$@" | cut -d' ' -f1; }
for name in "${NAMES[@]}"; do
  # shellcheck disable=SC2086
  echo "$name $(stats ${times[$name]}) $(median ${rss[$name]}) $(median ${cpu[$name]})"
done
