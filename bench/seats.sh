#!/usr/bin/env bash
# What one seat of a shared lab server costs: twenty instances of the program
# on one X server (Xvfb + openbox), beside twenty bare SDL 2 windows of the
# same size, at scale 1 and at scale 2 (a second session with Xft.dpi 192,
# as bench/startup.sh runs lab_2x and bare_2x), in interleaved rounds.
#   bench/seats.sh [build-dir] [rounds] [seats]
# SEAT_VARIANTS="lab lab_2x" measures only those (while working on one).
# With BASELINE=path/to/another/lab8 that program runs too, as baseline and
# baseline_2x: a change's effect measured in the same run.
#
# The bare windows run without the input method's compose table, as the lab
# runs (bench/startup.sh's bare_nocompose and bare_2x); bare_compose and
# bare_compose_2x are SDL's default, with it.
#
# A round starts the twenty of one variant one after another, each once its
# window shows its finished first frame (lab8_startup_probe --pid: the lab's
# probe points, the bare window's plain colour), lets them settle, measures
# every one and ends them; then the next variant.
#
# A seat's cost is the process's proportional memory, from /proc/<pid>/smaps
# (Pss: every page split among the processes that map it, so shared
# libraries and the program's own file weigh 1/20 or less), with its window's
# framebuffer charged whole: SDL keeps it in one MIT-SHM segment of
# width * height * 4 bytes that the X server maps too, so that mapping counts
# its Size rather than its Pss (the server's half would be nobody's).  The X
# server keeps no per-window copy (no compositor); the windows' properties
# it keeps (title, icons) are not counted.
#
# Prints per variant "name seat_mib program_pss_mib framebuffer_mib" (medians
# over rounds of the mean of the twenty), then the two ratios; each round's
# figures on stderr.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
ROUNDS=${2:-3}
SEATS=${3:-20}
PROBE="$BUILD/bench/lab8_startup_probe"
BARE="$BUILD/bench/lab8_bare_window"
BARE_COLOUR=3C8C5A
# Long enough for the start's last work (the reading thread's end, the
# file pages given back) after the last window's first frame.
SETTLE_S=1

. "$ROOT/tests/desktop/session.sh"
. "$ROOT/bench/interleave.sh"

# As bench/startup.sh runs them: a home of the run's own, no session bus.
export HOME=$WORK/home
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR WAYLAND_DISPLAY
start_bench_sessions

mapfile -t LAB_1X < <("$BUILD/bench/lab8_probe_points" 1)
mapfile -t LAB_2X < <("$BUILD/bench/lab8_probe_points" 2)
plain() { local p; for p in "$@"; do echo "${p%,*},$BARE_COLOUR"; done; }
mapfile -t BARE_1X < <(plain "${LAB_1X[@]}")
mapfile -t BARE_2X < <(plain "${LAB_2X[@]}")

# One seat's KiB and the framebuffer's part of it, from its smaps.
seat_kib() { # pid -> "seat_kib framebuffer_kib"
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { shm = ($6 ~ /^\/SYSV/) }
    /^Size:/ { if (shm) fb += $2 }
    /^Pss:/ { if (!shm) pss += $2 }
    END { printf "%d %d\n", pss + fb, fb }' "/proc/$1/smaps"
}

read -r -a NAMES <<<"${SEAT_VARIANTS:-lab bare bare_compose lab_2x bare_2x bare_compose_2x}"
[ -z "${BASELINE:-}" ] || NAMES+=(baseline baseline_2x)
declare -A SEAT PROGRAM FRAME
# One round of one variant: its seats started, shown, settled, measured and
# ended; ROUND holds "seat_mib program_mib framebuffer_mib", the means of the
# seats.  It runs in the bench's own shell, whose children the seats are, so
# that they are ended before the next round (none is left to share pages).
ROUND=
round() { # name
  local display compose=/dev/null command=() points=() pids=() pid i seat fb total=0 total_fb=0
  case "$1" in
    lab) display=$DISPLAY_1X command=("$BUILD/lab8") points=("${LAB_1X[@]}") ;;
    baseline) display=$DISPLAY_1X command=("$BASELINE") points=("${LAB_1X[@]}") ;;
    baseline_2x) display=$DISPLAY_2X command=("$BASELINE") points=("${LAB_2X[@]}") ;;
    bare | bare_compose)
      display=$DISPLAY_1X command=("$BARE" "$BARE_COLOUR") points=("${BARE_1X[@]}") ;;
    lab_2x) display=$DISPLAY_2X command=("$BUILD/lab8") points=("${LAB_2X[@]}") ;;
    bare_2x | bare_compose_2x)
      display=$DISPLAY_2X command=("$BARE" "$BARE_COLOUR" 1584 1132) points=("${BARE_2X[@]}") ;;
  esac
  [[ $1 != bare_compose* ]] || compose=
  for ((i = 0; i < SEATS; i++)); do
    if [ -n "$compose" ]; then
      DISPLAY=$display XCOMPOSEFILE=$compose "${command[@]}" >"$WORK/seat.log" 2>&1 &
    else
      DISPLAY=$display "${command[@]}" >"$WORK/seat.log" 2>&1 &
    fi
    pid=$!
    session_child "$pid"
    pids+=("$pid")
    DISPLAY=$display "$PROBE" --settle-ms 0 --pid "$pid" "${points[@]}" >/dev/null || {
      echo "seats: seat $i of $1 showed no finished frame; it said: $(cat "$WORK/seat.log")" >&2
      exit 1
    }
  done
  sleep "$SETTLE_S"
  for pid in "${pids[@]}"; do
    read -r seat fb < <(seat_kib "$pid")
    total=$((total + seat)) total_fb=$((total_fb + fb))
  done
  for pid in "${pids[@]}"; do end_child "$pid"; done
  # Every one has gone, its pages and its X connection with it.
  for pid in "${pids[@]}"; do
    ! kill -0 "$pid" 2>/dev/null || { echo "seats: seat $pid did not end" >&2; exit 1; }
  done
  ROUND=$(awk -v t="$total" -v f="$total_fb" -v n="$SEATS" \
    'BEGIN { printf "%.3f %.3f %.3f\n", t / n / 1024, (t - f) / n / 1024, f / n / 1024 }')
}

for ((r = 1; r <= ROUNDS; r++)); do
  line="round $r:"
  for name in "${NAMES[@]}"; do
    round "$name"
    read -r s p f <<<"$ROUND"
    SEAT[$name]+="$s " PROGRAM[$name]+="$p " FRAME[$name]+="$f "
    line+=" $name $s MiB (program $p + framebuffer $f);"
  done
  echo "$line" >&2
done

# shellcheck disable=SC2086
for name in "${NAMES[@]}"; do
  echo "$name $(median ${SEAT[$name]}) $(median ${PROGRAM[$name]}) $(median ${FRAME[$name]})"
done
# shellcheck disable=SC2086
ratio() { awk -v a="$(median ${SEAT[$1]})" -v b="$(median ${SEAT[$2]})" \
  'BEGIN { printf "%.3f", a / b }'; }
measured() { [ -n "${SEAT[$1]:-}" ] && [ -n "${SEAT[$2]:-}" ]; }
if measured lab bare; then echo "ratio_1x $(ratio lab bare)"; fi
if measured lab_2x bare_2x; then echo "ratio_2x $(ratio lab_2x bare_2x)"; fi
if measured baseline bare; then echo "ratio_1x_baseline $(ratio baseline bare)"; fi
if measured baseline_2x bare_2x; then echo "ratio_2x_baseline $(ratio baseline_2x bare_2x)"; fi
if measured lab bare_compose; then echo "ratio_1x_compose $(ratio lab bare_compose)"; fi
if measured lab_2x bare_compose_2x; then echo "ratio_2x_compose $(ratio lab_2x bare_compose_2x)"; fi
