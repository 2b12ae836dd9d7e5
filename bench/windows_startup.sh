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
# Prints "name median_ms min_ms max_ms" per program and the ratio.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LINUX_BUILD=$(cd "${1:-$ROOT/build}" && pwd)
WINDOWS_BUILD=$(cd "${2:-$ROOT/build-windows/x86_64-tests}" && pwd)
RUNS=${3:-15}
PROBE=$LINUX_BUILD/bench/lab8_startup_probe
BARE_COLOUR=3C8C5A
LAB_EXE=$WINDOWS_BUILD/lab8.exe
BARE_EXE=$WINDOWS_BUILD/bench/lab8_bare_window.exe

WORK=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$WORK/display")
openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done

export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d"
export HOME=$WORK
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i </dev/null >/dev/null 2>&1

mapfile -t LAB_POINTS < <("$LINUX_BUILD/bench/lab8_probe_points")
BARE_POINTS=()
for p in "${LAB_POINTS[@]}"; do BARE_POINTS+=("${p%,*},$BARE_COLOUR"); done

# The program runs in a Wine process of its own, not the one started: the
# probe finds its window by class (Wine's is the exe's name), and whatever
# is left of it is closed afterwards.
close_all() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --classname '\.exe$' 2>/dev/null | head -1) || true
    [ -z "$w" ] && return 0
    wmctrl -i -c "$w" 2>/dev/null || true
    sleep 0.05
  done
}
run() { # class points... -- command
  local out class=$1
  shift
  out=$("$PROBE" --class "$class" --settle-ms 0 --timeout-ms 30000 "$@") || {
    echo "windows_startup: a run failed: $*" >&2
    exit 1
  }
  close_all
  echo "$out"
}
NAMES=(bare lab)
start_one() {
  case "$1" in
    bare) run "$(basename "$BARE_EXE")" "${BARE_POINTS[@]}" -- wine "$BARE_EXE" "$BARE_COLOUR" ;;
    lab) run "$(basename "$LAB_EXE")" "${LAB_POINTS[@]}" -- wine "$LAB_EXE" ;;
  esac
}
declare -A times
# One untimed run of each: Wine's own start-up (its DLLs, the registry) is
# then warm for both.
for name in "${NAMES[@]}"; do start_one "$name" >/dev/null; done
for i in $(seq "$RUNS"); do
  line="run $i:"
  for name in "${NAMES[@]}"; do
    read -r _ t _ < <(start_one "$name")
    times[$name]+="$t "
    line+=" $name $t ms;"
  done
  echo "$line" >&2
done

stats() {
  printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%s %s %s", m, v[1], v[NR] }'
}
for name in "${NAMES[@]}"; do
  # shellcheck disable=SC2086
  echo "$name $(stats ${times[$name]})"
done
# shellcheck disable=SC2086
echo "ratio lab/bare (medians): $(awk -v a="$(stats ${times[lab]} | cut -d' ' -f1)" \
  -v b="$(stats ${times[bare]} | cut -d' ' -f1)" 'BEGIN {printf "%.2f", a / b}')"
