#!/usr/bin/env bash
# What the carried faces cost the start-up: from exec to the first frame of
# the finished window, and the peak resident memory, in interleaved runs:
#   uncarried   the program built without them, on a system with the
#               designed faces (fonts-liberation)
#   carried     the program, on the same system: its faces are never read
#   carried_used  the program where the system has only DejaVu's core
#               package: its own faces draw (the same frame)
#   bench/carried_fonts.sh [build-dir] [runs]
# Prints "name median_ms min_ms max_ms median_vmhwm_kib median_cpu_ms".
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
RUNS=${2:-21}
cmake --build "$BUILD" -j2 --target lab8 lab8_uncarried lab8_probe_points lab8_startup_probe \
  >/dev/null
PROBE="$BUILD/bench/lab8_startup_probe"

. "$ROOT/tests/desktop/session.sh"
. "$ROOT/bench/interleave.sh"
export HOME=$WORK/home
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR WAYLAND_DISPLAY
start_x 1280 1024
start_openbox

# fontconfig's rules, and of the fonts only fonts-dejavu-core's.
mkdir -p "$WORK/dejavu-core"
for f in DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold DejaVuSerif DejaVuSerif-Bold; do
  ln -s "/usr/share/fonts/truetype/dejavu/$f.ttf" "$WORK/dejavu-core/"
done
cat >"$WORK/dejavu-core.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$WORK/dejavu-core</dir>
  <cachedir>$WORK/fccache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF

mapfile -t POINTS < <("$BUILD/bench/lab8_probe_points" 1)
probe() { # command...
  "$PROBE" "${POINTS[@]}" -- "$@" || { echo "carried_fonts: a run failed: $*" >&2; exit 1; }
}
NAMES=(uncarried carried carried_used)
start_one() { # name
  case "$1" in
    uncarried) probe "$BUILD/lab8_uncarried" ;;
    carried) probe "$BUILD/lab8" ;;
    carried_used) probe env FONTCONFIG_FILE="$WORK/dejavu-core.conf" "$BUILD/lab8" ;;
  esac
}
interleaved_runs "$RUNS"
print_figures
