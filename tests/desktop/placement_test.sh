#!/usr/bin/env bash
# Where the real program opens and at what scale, on the screens a classroom
# has: Xvfb screens of each size under openbox, with a panel that reserves a
# strut, the desktop's scale from Xft.dpi, and the user's from --scale or
# LAB8_SCALE; two monitors of different size (Xephyr with Xinerama).  Prints each window's place and scale.
# Usage: placement_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: placement_test.sh <build-dir>}
LAB8=$BUILD/lab8
PROBE=$BUILD/tests/lab8_x_probe

. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb Xephyr openbox xprop xwininfo xdotool wmctrl timeout
require_programs "$LAB8" "$PROBE"

. "$(dirname "$0")/session.sh"

# The first four numbers of a property: the current desktop's work area,
# a window's frame extents.
four() { x xprop "$@" | sed -e 's/^[^=]*= *//' | tr -d ' ' | cut -d, -f1-4 | tr ',' ' '; }

# A desktop of <width> x <height> with a panel of <pixels> at its <edge>.
start_desktop() { # start_desktop <width> <height> <top|bottom> <pixels> <dpi>
  start_x "$1" "$2" && start_openbox || return 1
  "$PROBE" panel "$3" "$4" &
  session_child $!
  local want="0 0 $1 $(($2 - $4))"
  [ "$3" = top ] && want="0 $4 $1 $(($2 - $4))"
  WANT_AREA=$want
  wait_for 10 area_is_wanted || {
    echo "FAIL: the panel reserves no strut: $(four -root _NET_WORKAREA)"
    return 1
  }
  [ "$5" = 96 ] || x xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$5"
}
area_is_wanted() { [ "$(four -root _NET_WORKAREA 2>/dev/null)" = "$WANT_AREA" ]; }

WIN=
LAB_PID=
find_window() {
  WIN=$(x xdotool search --pid "$LAB_PID" 2>/dev/null | head -1)
  [ -n "$WIN" ]
}
framed() { x xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q =; }

start_lab() { # start_lab [env assignments...] [-- arguments...]
  local envs=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift
  env "${envs[@]}" "$LAB8" "$@" >"$WORK/lab8.log" 2>&1 &
  LAB_PID=$!
  session_child "$LAB_PID"
  wait_for 10 find_window && wait_for 10 framed || {
    echo "FAIL: no framed window (log: $(cat "$WORK/lab8.log"))"
    return 1
  }
  # Mapped and settled where the window manager put it.
  sleep 0.2
}

# Frame and client as the X server has them: FX FY (frame's top-left),
# FW FH (frame's outer size), CW CH (client size); AX AY AW AH the work area.
measure() {
  local cx cy l r t b
  read -r cx cy CW CH <<<"$(x xwininfo -id "$WIN" | awk '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')"
  read -r l r t b <<<"$(four -id "$WIN" _NET_FRAME_EXTENTS)"
  FX=$((cx - l)) FY=$((cy - t)) FW=$((CW + l + r)) FH=$((CH + t + b))
  read -r AX AY AW AH <<<"$(four -root _NET_WORKAREA)"
  SCALE=$(awk -v w="$CW" 'BEGIN {printf "%g", w / 792}')
}

inside_work_area() {
  [ "$FX" -ge "$AX" ] && [ "$FY" -ge "$AY" ] &&
    [ $((FX + FW)) -le $((AX + AW)) ] && [ $((FY + FH)) -le $((AY + AH)) ]
}
client_is() { [ "$CW" = "$1" ] && [ "$CH" = "$2" ]; }
frame_at() { [ "$FX" = "$1" ] && [ "$FY" = "$2" ]; }
touches_right_and_bottom() { [ $((FX + FW)) = $((AX + AW)) ] && [ $((FY + FH)) = $((AY + AH)) ]; }
title_reachable() { [ "$FY" = "$AY" ] && [ "$FX" -ge "$AX" ] && [ $((FX + FW)) -le $((AX + AW)) ]; }
# The least move for a frame that fits across: as far right as it fits.
right_edge_kept() { [ $((FX + FW)) = $((AX + AW)) ]; }

closes_with_zero() {
  x wmctrl -i -c "$WIN"
  wait_for 3 ended "$LAB_PID" || return 1
  wait "$LAB_PID"
}

session() { # session <title> <width> <height> <edge> <pixels> <dpi> [start_lab args...]
  local title=$1
  shift
  echo "# $title"
  if start_desktop "$1" "$2" "$3" "$4" "$5"; then
    shift 5
    if start_lab "$@"; then
      measure
      echo "  $title: frame at $FX,$FY, client ${CW}x$CH (scale $SCALE), work area $AX,$AY ${AW}x$AH"
      return 0
    fi
  fi
  check "$title: the window opens" false
  end_session
  return 1
}

if session "1280x1024, panel at the bottom" 1280 1024 bottom 30 96; then
  check "the frame is at its designed place, 327,174" frame_at 327 174
  check "  ... at scale 1" client_is 792 566
  check "the close box ends the program with 0" closes_with_zero
  end_session
fi

if session "1024x768, panel at the bottom" 1024 768 bottom 30 96; then
  check "the frame lies inside the work area" inside_work_area
  check "  ... moved the least: against its right and bottom edges" touches_right_and_bottom
  check "  ... at scale 1" client_is 792 566
  end_session
fi

if session "800x600, panel at the top" 800 600 top 30 96; then
  check "the title bar starts just below the panel" title_reachable
  check "  ... moved the least across: against the right edge" right_edge_kept
  check "  ... at scale 1" client_is 792 566
  end_session
fi

if session "1920x1080 at Xft.dpi 192, panel at the bottom" 1920 1080 bottom 30 192; then
  check "the largest quarter step that fits: 1.75" client_is 1386 991
  check "the frame lies inside the work area" inside_work_area
  end_session
fi

if session "3840x2160 at Xft.dpi 192, panel at the bottom" 3840 2160 bottom 30 192; then
  check "the whole wish: scale 2" client_is 1584 1132
  check "the designed place at scale 2: 654,348" frame_at 654 348
  end_session
fi

if session "1280x1024, --scale 1.5" 1280 1024 bottom 30 96 -- --scale 1.5; then
  check "the user's scale" client_is 1188 849
  check "the frame lies inside the work area" inside_work_area
  end_session
fi

if session "1280x1024, LAB8_SCALE=3" 1280 1024 bottom 30 96 LAB8_SCALE=3; then
  check "capped to the largest step that fits: 1.5" client_is 1188 849
  check "the frame lies inside the work area" inside_work_area
  end_session
fi

# Two monitors side by side, the small one first (the primary): one X
# screen of 2944 x 1080 whose lower part left of the seam is on no monitor.
echo "# 1024x600 beside 1920x1080, one screen (Xinerama)"
on_small_monitor() { [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $((FX + FW)) -le 1024 ] && [ $((FY + FH)) -le 600 ]; }
# The window is placed again once the window manager's frame extents are
# read, which on a busy machine can take longer than start_lab's settling.
measured_on_small_monitor() { measure && on_small_monitor; }
if start_x 3000 1200 && start_xephyr +xinerama -screen 1024x600 -screen 1920x1080 &&
  start_openbox && start_lab; then
  settled=0
  wait_for 5 measured_on_small_monitor && settled=1
  echo "  frame at $FX,$FY, ${FW}x$FH, client ${CW}x$CH (scale $SCALE), work area $AX,$AY ${AW}x$AH"
  check "the frame lies whole on the small monitor, off the seam and above its bottom" \
    [ "$settled" = 1 ]
  check "  ... at scale 1" client_is 792 566
  end_session
else
  check "two monitors: the window opens" false
  end_session
fi

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
