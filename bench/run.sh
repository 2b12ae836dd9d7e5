#!/usr/bin/env bash
# Builds the benchmarks and prints one table of figures from one run: the
# start-up to the finished first frame and the peak memory against the bare
# windows (under Xvfb, interleaved runs), and the in-process timings, each
# with its target.
#   bench/run.sh [build-dir] [start-up runs, at least 31 for the verdicts]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
RUNS=${2:-31}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" -j2 --target lab8 lab8_bench lab8_probe_points lab8_bare_window \
  lab8_xlib_window lab8_startup_probe >/dev/null
BUILD=$(cd "$BUILD" && pwd)

csv=$(mktemp)
startup=$(mktemp)
a11y=$(mktemp)
trap 'rm -f "$csv" "$startup" "$a11y"' EXIT
"$BUILD/bench/lab8_bench" --benchmark_format=csv --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true >"$csv" 2>/dev/null
"$ROOT/bench/startup.sh" "$BUILD" "$RUNS" >"$startup" 2>/dev/null
"$ROOT/bench/accessibility.sh" "$BUILD" "$RUNS" >"$a11y" 2>/dev/null

# Median of the repetitions, in microseconds.
us() {
  awk -F, -v name="\"$1" '
    index($1, name) == 1 && $1 ~ /_median"$/ {
      t = $3; u = $5
      if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; else if (u == "s") t *= 1e6
      printf "%.1f", t; exit }' "$csv"
}
declare -A ms lo hi kib cpu
while read -r name m l h k c; do
  ms[$name]=$m lo[$name]=$l hi[$name]=$h kib[$name]=$k cpu[$name]=$c
done <"$startup"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "met" : "MISSED" }'; }
row() { printf '%-46s %11s %11s %7s  %s\n' "$@"; }

# The figures before the start-up work, on this machine (medians): a click
# and a repaint may not get slower than that, with room for noise.
CLICK_TODAY=7.4 CLICK_ALL_TODAY=20.4 REPAINT_TODAY=431
within_today() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t * 1.15) ? "met" : "MISSED" }'; }

lab_vs() { ratio "${ms[lab]}" "${ms[$1]}"; }
startup_ratio=$(lab_vs bare_nocompose)
rss_ratio=$(ratio "${kib[lab]}" "${kib[bare_nocompose]}")
ratio_2x=$(ratio "${ms[lab_2x]}" "${ms[bare_2x]}")
repaint=$(us BM_FullRepaint/100/0_)
repaint_2x=$(us BM_FullRepaint/200/1_)
click=$(us BM_ClickC/)
click_all=$(us BM_ClickCShiftAll/)

row "figure ($RUNS interleaved start-up runs)" "lab8" "peer" "ratio" "target"
row "first finished frame, median ms:" "" "" "" ""
row "  vs bare SDL2 without compose table" "${ms[lab]}" "${ms[bare_nocompose]}" \
  "$startup_ratio" "<= 0.95x: $(verdict "$startup_ratio" 0.95)"
row "  vs bare SDL2 window" "${ms[lab]}" "${ms[bare]}" "$(lab_vs bare)" ""
row "  vs raw Xlib window (the floor)" "${ms[lab]}" "${ms[xlib]}" "$(lab_vs xlib)" ""
row "  vs bare SDL2, no compose table, no bus" "${ms[lab]}" "${ms[bare_nobus]}" \
  "$(lab_vs bare_nobus)" ""
for name in lab bare_nocompose bare bare_nobus xlib; do
  row "  $name: min .. max ms, CPU ms by then" "${lo[$name]}..${hi[$name]}" "${cpu[$name]}" "" ""
done
row "peak resident memory, MiB (VmHWM):" "" "" "" ""
row "  vs bare SDL2 without compose table" "$(mib "${kib[lab]}")" \
  "$(mib "${kib[bare_nocompose]}")" "$rss_ratio" "<= 1.15x: $(verdict "$rss_ratio" 1.15)"
row "  vs bare SDL2 window" "$(mib "${kib[lab]}")" "$(mib "${kib[bare]}")" \
  "$(ratio "${kib[lab]}" "${kib[bare]}")" ""
row "  vs raw Xlib window" "$(mib "${kib[lab]}")" "$(mib "${kib[xlib]}")" \
  "$(ratio "${kib[lab]}" "${kib[xlib]}")" ""
row "at scale 2 (Xft.dpi 192):" "" "" "" ""
row "  first frame vs bare window of that size, ms" "${ms[lab_2x]}" "${ms[bare_2x]}" \
  "$ratio_2x" "<= 1.20x: $(verdict "$ratio_2x" 1.2)"
row "  peak resident memory, MiB" "$(mib "${kib[lab_2x]}")" "$(mib "${kib[bare_2x]}")" \
  "$(ratio "${kib[lab_2x]}" "${kib[bare_2x]}")" ""
row "  full repaint, drawn in place as in the window, us" "$repaint_2x" "" "" \
  "<= 2000: $(verdict "$repaint_2x" 2000)"
row "  the same, copied to a test screen, us" "$(us BM_FullRepaint/200/0_)" "" "" ""
row "at scale 1, in process:" "" "" "" ""
row "  click on C to presented pixels, us" "$click" "$CLICK_TODAY" "" \
  "within today's: $(within_today "$click" "$CLICK_TODAY")"
row "  the same, all eight stages change, us" "$click_all" "$CLICK_ALL_TODAY" "" \
  "within today's: $(within_today "$click_all" "$CLICK_ALL_TODAY")"
row "  full repaint, copied to a test screen, us" "$repaint" "$REPAINT_TODAY" "" \
  "within today's: $(within_today "$repaint" "$REPAINT_TODAY")"
row "  the same, drawn in place as in the window, us" "$(us BM_FullRepaint/100/1_)" "" "" ""
row "  first frame, fresh fonts, us" "$(us BM_FirstFrameCold/100)" "" "" ""
row "  first frame, fresh fonts, at scale 2, us" "$(us BM_FirstFrameCold/200)" "" "" ""
row "  first frame, cached fonts, us" "$(us BM_FirstFrameWarmFonts)" "" "" ""
row "  decode worksheet picture, us" "$(us BM_DecodeWorksheet)" "" "" ""
row "  decode emblem picture, us" "$(us BM_DecodeEmblem)" "" "" ""
# Accessibility: the same start with no session bus, with the desktop's
# switch off, and on (the bridge up after the first frame).
read -r _ nb_ms _ _ nb_kib nb_cpu < <(grep '^no_bus ' "$a11y")
read -r _ off_ms _ _ off_kib off_cpu < <(grep '^switch_off ' "$a11y")
read -r _ on_ms _ _ on_kib on_cpu < <(grep '^switch_on ' "$a11y")
printf '%-46s %11s %11s %11s\n' "accessibility:" "no bus" "switch off" "switch on"
printf '%-46s %11s %11s %11s\n' "  start-up to finished frame, median ms" "$nb_ms" "$off_ms" "$on_ms"
printf '%-46s %11s %11s %11s\n' "  peak resident once settled, MiB" "$(mib "$nb_kib")" \
  "$(mib "$off_kib")" "$(mib "$on_kib")"
printf '%-46s %11s %11s %11s\n' "  CPU used by the frame, median ms" "$nb_cpu" "$off_cpu" "$on_cpu"
