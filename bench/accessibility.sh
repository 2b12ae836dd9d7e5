#!/usr/bin/env bash
# What accessibility costs at start-up, side by side: the lab with no
# session bus; with a bus whose accessibility switch is off (the switch
# watched, nothing loaded); and with it on (ATK and the bridge opened and
# registered right after the first frame).  Each from exec to the finished
# first frame, peak resident memory once settled, CPU used by the frame;
# interleaved runs under a private Xvfb, openbox and session bus.
#   bench/accessibility.sh [build-dir] [runs]
# With BASELINE=path/to/another/lab8 (say, one built without accessibility)
# that program runs too, with the bus and the switch off.
# Prints "name median_ms min_ms max_ms median_vmhwm_kib median_cpu_ms" per
# variant, the per-run figures on stderr.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
RUNS=${2:-15}
PROBE="$BUILD/bench/lab8_startup_probe"
# Long enough for the bridge to be up in the "on" runs (it registers in
# tens of ms); the same for every variant.
SETTLE_MS=600

if [ "${3:-}" != --inside ]; then
  . "$ROOT/tests/desktop/session.sh"
  start_x 1280 1024
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
  export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/runtime
  mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
  start_openbox
  # The bus daemons' and the registry's chatter kept out of the figures.
  dbus-run-session -- bash "$0" "$BUILD" "$RUNS" --inside \
    2> >(grep -Ev '^dbus-daemon|SpiRegistry' >&2) | grep -v SpiRegistry
  exit
fi

. "$ROOT/bench/interleave.sh"

set_switch() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    "variant:boolean:$1" >/dev/null
}

mapfile -t POINTS < <("$BUILD/bench/lab8_probe_points")
NAMES=(no_bus switch_off switch_on)
[ -n "${BASELINE:-}" ] && NAMES+=(baseline)
start_one() { # name
  local out
  case "$1" in
    no_bus) set_switch false ;;
    switch_off) set_switch false ;;
    switch_on) set_switch true ;;
    baseline) set_switch false ;;
  esac
  if [ "$1" = baseline ]; then
    out=$("$PROBE" --settle-ms "$SETTLE_MS" "${POINTS[@]}" -- "$BASELINE")
  elif [ "$1" = no_bus ]; then
    out=$(env -u DBUS_SESSION_BUS_ADDRESS "$PROBE" --settle-ms "$SETTLE_MS" "${POINTS[@]}" -- \
      "$BUILD/lab8")
  else
    out=$("$PROBE" --settle-ms "$SETTLE_MS" "${POINTS[@]}" -- "$BUILD/lab8")
  fi || {
    echo "accessibility bench: a run failed: $1" >&2
    exit 1
  }
  echo "$out"
}

# Once, that the "on" variant really brings the bridge up and the others do
# not: which of the libraries each has mapped a moment after its frame.
mapped() { # name -> "atk" or "none"
  local pid
  [ "$1" = switch_on ] && set_switch true || set_switch false
  if [ "$1" = no_bus ]; then
    env -u DBUS_SESSION_BUS_ADDRESS "$BUILD/lab8" >/dev/null 2>&1 &
  else
    "$BUILD/lab8" >/dev/null 2>&1 &
  fi
  pid=$!
  sleep 1.5
  if grep -q libatk-bridge "/proc/$pid/maps"; then echo atk; else echo none; fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
for name in no_bus switch_off switch_on; do echo "$name maps: $(mapped "$name")" >&2; done

interleaved_runs "$RUNS"
print_figures
