#!/usr/bin/env bash
# Builds the benchmarks and prints one table of figures from one run:
# start-up to the finished first frame and peak memory against a bare SDL 2
# window (under Xvfb), and the in-process timings.
#   bench/run.sh [build-dir] [start-up runs]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
RUNS=${2:-15}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" -j2 --target lab8 lab8_bench lab8_probe_points lab8_bare_window \
  lab8_startup_probe >/dev/null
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
read -r _ bare_ms bare_min bare_max bare_kib bare_cpu < <(grep '^bare ' "$startup")
read -r _ nc_ms nc_min nc_max nc_kib nc_cpu < <(grep '^bare_nocompose ' "$startup")
read -r _ lab_ms lab_min lab_max lab_kib lab_cpu < <(grep '^lab ' "$startup")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "holds" : "MISSED" }'; }

click=$(us BM_ClickC/)
click_all=$(us BM_ClickCShiftAll/)
repaint=$(us BM_FullRepaint)
startup_ratio=$(ratio "$lab_ms" "$bare_ms")
rss_ratio=$(ratio "$lab_kib" "$bare_kib")
lab_mib=$(mib "$lab_kib")

printf '%-44s %12s %12s %8s  %s\n' "figure" "lab8" "bare SDL2" "ratio" "target"
printf '%-44s %12s %12s %8s  %s\n' "start-up to finished frame, median ms" "$lab_ms" "$bare_ms" \
  "$startup_ratio" "<= 1.30x: $(verdict "$startup_ratio" 1.3)"
printf '%-44s %12s %12s %8s\n' "  min .. max ms ($RUNS interleaved runs)" "$lab_min..$lab_max" \
  "$bare_min..$bare_max" ""
printf '%-44s %12s %12s %8s\n' "  CPU used by then, median ms" "$lab_cpu" "$bare_cpu" \
  "$(ratio "$lab_cpu" "$bare_cpu")"
printf '%-44s %12s %12s %8s  %s\n' "peak resident memory, MiB (VmHWM)" "$lab_mib" \
  "$(mib "$bare_kib")" "$rss_ratio" \
  "<= 1.30x: $(verdict "$rss_ratio" 1.3); <= 30 MiB: $(verdict "$lab_mib" 30)"
# The same against a bare window that, like the lab, loads no compose table.
printf '%-44s %12s %12s %8s\n' "  bare without compose table: median ms" "$lab_ms" "$nc_ms" \
  "$(ratio "$lab_ms" "$nc_ms")"
printf '%-44s %12s %12s %8s\n' "  bare without compose table: CPU ms" "$lab_cpu" "$nc_cpu" \
  "$(ratio "$lab_cpu" "$nc_cpu")"
printf '%-44s %12s %12s %8s\n' "  bare without compose table: MiB" "$(mib "$lab_kib")" \
  "$(mib "$nc_kib")" "$(ratio "$lab_kib" "$nc_kib")"
printf '%-44s %12s %12s %8s  %s\n' "click on C to presented pixels, us" "$click" "" "" \
  "<= 100: $(verdict "$click" 100)"
printf '%-44s %12s %12s %8s  %s\n' "  the same, all eight stages change, us" "$click_all" "" "" \
  "<= 100: $(verdict "$click_all" 100)"
printf '%-44s %12s %12s %8s  %s\n' "full repaint from kept bitmaps, us" "$repaint" "" "" \
  "<= 1000: $(verdict "$repaint" 1000)"
printf '%-44s %12s\n' "first frame in process, fresh fonts, us" "$(us BM_FirstFrameCold)"
printf '%-44s %12s\n' "first frame in process, cached fonts, us" "$(us BM_FirstFrameWarmFonts)"
printf '%-44s %12s\n' "decode worksheet picture, us" "$(us BM_DecodeWorksheet)"
printf '%-44s %12s\n' "decode emblem picture, us" "$(us BM_DecodeEmblem)"
# Accessibility: the same start with no session bus, with the desktop's
# switch off, and on (the bridge up after the first frame).
read -r _ nb_ms _ _ nb_kib nb_cpu < <(grep '^no_bus ' "$a11y")
read -r _ off_ms _ _ off_kib off_cpu < <(grep '^switch_off ' "$a11y")
read -r _ on_ms _ _ on_kib on_cpu < <(grep '^switch_on ' "$a11y")
printf '%-44s %12s %12s %12s\n' "accessibility:" "no bus" "switch off" "switch on"
printf '%-44s %12s %12s %12s\n' "  start-up to finished frame, median ms" "$nb_ms" "$off_ms" "$on_ms"
printf '%-44s %12s %12s %12s\n' "  peak resident once settled, MiB" "$(mib "$nb_kib")" \
  "$(mib "$off_kib")" "$(mib "$on_kib")"
printf '%-44s %12s %12s %12s\n' "  CPU used by the frame, median ms" "$nb_cpu" "$off_cpu" "$on_cpu"
