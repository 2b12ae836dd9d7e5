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
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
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

lab_times=()
lab_rss=()
lab_cpu=()
bare_times=()
bare_rss=()
bare_cpu=()
run() {  # name points... -- command
  local out
  out=$("$PROBE" "$@") || { echo "startup: a run failed: $*" >&2; exit 1; }
  echo "$out"
}
# One untimed run of each, so both start from a warm page cache.
run "${BARE_POINTS[@]}" -- "$BUILD/bench/lab8_bare_window" "$BARE_COLOUR" >/dev/null
run "${LAB_POINTS[@]}" -- "$BUILD/lab8" >/dev/null
for i in $(seq "$RUNS"); do
  read -r _ bt _ br _ bc < <(run "${BARE_POINTS[@]}" -- "$BUILD/bench/lab8_bare_window" \
    "$BARE_COLOUR")
  read -r _ lt _ lr _ lc < <(run "${LAB_POINTS[@]}" -- "$BUILD/lab8")
  bare_times+=("$bt"); bare_rss+=("$br"); bare_cpu+=("$bc")
  lab_times+=("$lt"); lab_rss+=("$lr"); lab_cpu+=("$lc")
  echo "run $i: bare ${bt} ms ${br} KiB cpu ${bc} ms, lab ${lt} ms ${lr} KiB cpu ${lc} ms" >&2
done

stats() {  # values... -> median min max
  printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%s %s %s", m, v[1], v[NR] }'
}
median() { stats "$@" | cut -d' ' -f1; }
echo "bare $(stats "${bare_times[@]}") $(median "${bare_rss[@]}") $(median "${bare_cpu[@]}")"
echo "lab $(stats "${lab_times[@]}") $(median "${lab_rss[@]}") $(median "${lab_cpu[@]}")"
