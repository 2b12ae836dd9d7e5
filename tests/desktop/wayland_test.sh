#!/usr/bin/env bash
# The real program as a native Wayland client: weston (its X11 back end in
# a private Xvfb, the desktop shell, --debug for its screenshots and scene
# graph) with libdecor's frame; clicks through weston's window, pixels read
# back from weston's own screenshots, at output scale 1 and 2.  Prints the
# resident memory of the Wayland path.
# Usage: wayland_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: wayland_test.sh <build-dir>}
LAB8=$BUILD/lab8

. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb weston weston-screenshooter weston-debug xdotool convert timeout
require_programs "$LAB8"

. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8

SOCKET=lab8-wayland
OUTPUT_SCALE=1

start_weston() { # start_weston <output scale>
  OUTPUT_SCALE=$1
  export XDG_RUNTIME_DIR=$WORK/run-$1
  # shellcheck disable=SC2174 # WORK is there: only the last folder is new
  rm -rf "$XDG_RUNTIME_DIR" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  weston --backend=x11-backend.so --shell=desktop-shell.so --use-pixman --debug \
    --socket="$SOCKET" --width=1280 --height=1024 --scale="$1" >"$WORK/weston.log" 2>&1 &
  session_child $!
  wait_for 10 test -S "$XDG_RUNTIME_DIR/$SOCKET" && wait_for 10 shell_ready || {
    echo "FAIL: weston did not start: $(tail -5 "$WORK/weston.log")"
    return 1
  }
}
# The desktop shell has drawn its background: windows are placed from now.
shell_ready() { scene | grep -q 'background for output'; }
scene() { WAYLAND_DISPLAY=$SOCKET x weston-debug scene-graph 2>/dev/null; }

LAB_PID=
start_lab() {
  env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" "$LAB8" >"$WORK/lab8.log" 2>&1 &
  LAB_PID=$!
  session_child "$LAB_PID"
  wait_for 10 find_view && wait_for 10 q1_shows 0
}

# Our top-level window in weston's scene graph: VX VY (logical pixels of
# its content's top-left), VW VH (its logical size), TITLE_H (the height of
# the frame's title bar, a subsurface just above it; 0 when there is none).
find_view() {
  local found
  found=$(scene | awk -v pid="$LAB_PID" '
    /View [0-9]+ \(role/ { role = $0; mine = index($0, "PID " pid ",") > 0 }
    mine && /position:/ {
      gsub(/[(),>-]/, " "); x1 = $2; y1 = $3; x2 = $4; y2 = $5
      if (role ~ /xdg_toplevel/) { tx = x1; ty = y1; tw = x2 - x1; th = y2 - y1; top = 1 }
      else if (top && x1 == tx && y2 == ty) title = y2 - y1
    }
    END { if (top) print tx, ty, tw, th, title + 0 }')
  [ -n "$found" ] || return 1
  read -r VX VY VW VH TITLE_H <<<"$found"
}

# Weston's own picture of its output, in output pixels.
SHOT=
shoot() {
  rm -rf "$WORK/shot" && mkdir "$WORK/shot"
  (cd "$WORK/shot" && WAYLAND_DISPLAY=$SOCKET x weston-screenshooter >/dev/null 2>&1)
  SHOT=$(ls "$WORK"/shot/*.png 2>/dev/null | head -1)
  [ -n "$SHOT" ]
}

# A box of the window's client area (design pixels) in output pixels.
box() { # box <left> <top> <width> <height>
  local s=$OUTPUT_SCALE
  echo "$(($3 * s))x$(($4 * s))+$(((VX + $1) * s))+$(((VY + 20 + $2) * s))"
}

pixels() { convert "$SHOT" -crop "$1" +repage -depth 8 txt:- 2>/dev/null; }

# 1 for red ink only, 0 for blue ink only, ? otherwise.
level_in() { # level_in <left> <top> <width> <height>
  pixels "$(box "$@")" | awk '
    NR > 1 {
      sub(/^[^(]*\(/, ""); split($0, c, /[,)]/)
      if (c[1] > 150 && c[2] < 100 && c[3] < 100) red++
      if (c[3] > 150 && c[1] < 100 && c[2] < 100) blue++
    }
    END { if (red >= 5 && blue == 0) print 1; else if (blue >= 5 && red == 0) print 0; else print "?" }'
}
q1_shows() { shoot && [ "$(level_in 304 142 13 23)" = "$1" ]; }

# Libdecor's title bar as weston shows it: most of its band dark (weston's
# scene graph lists the band's sub-surface even while it shows nothing).
title_bar_shows() {
  local s=$OUTPUT_SCALE
  find_view && [ "$TITLE_H" -gt 0 ] && shoot || return 1
  pixels "$((VW * s))x$((TITLE_H * s))+$((VX * s))+$(((VY - TITLE_H) * s))" | awk '
    NR > 1 {
      sub(/^[^(]*\(/, ""); split($0, c, /[,)]/)
      all++; if (c[1] < 60 && c[2] < 60 && c[3] < 60) dark++
    }
    END { exit !(all > 0 && dark >= all * 0.6) }'
}

# The share of a text's ink pixels that are only partly inked: its
# antialiased rim.  Rendered at the output's pixels the rim stays one pixel
# wide; a picture stretched by the compositor smears it over more.
edge_share() { # edge_share <txt pixels on stdin>
  awk -v ir=128 -v ig=0 -v ib=128 '
    function far(r, g, b, R, G, B) {
      d = r - R; if (d < 0) d = -d; m = d
      d = g - G; if (d < 0) d = -d; if (d > m) m = d
      d = b - B; if (d < 0) d = -d; if (d > m) m = d
      return m
    }
    NR > 1 {
      sub(/^[^(]*\(/, ""); split($0, c, /[,)]/)
      if (far(c[1], c[2], c[3], 212, 208, 200) <= 24) next
      if (far(c[1], c[2], c[3], ir, ig, ib) <= 24) full++; else partial++
    }
    END { printf "%.4f\n", (full + partial) ? partial / (full + partial) : 1 }'
}
TEXT_BOX=(224 23 375 20) # StaticText1, purple on the window's face

# A click at a client point (design pixels), through weston's X window.
click() { # click <x> <y>
  local s=$OUTPUT_SCALE
  local px=$(((VX + $1) * s + s / 2)) py=$(((VY + 20 + $2) * s + s / 2))
  x xdotool mousemove 5 5 sleep 0.05 mousemove "$px" "$py" sleep 0.05 click 1
}

lab_ended() { ended "$LAB_PID"; }
exits_zero_within() {
  wait_for "$1" lab_ended || return 1
  wait "$LAB_PID"
}
rss_mib() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$LAB_PID/status"; }

start_x 2560 2048 || exit 1

# --- output scale 1 -----------------------------------------------------------

echo "# weston, output scale 1 (Xvfb $DISPLAY)"
start_weston 1 || exit 1
if start_lab; then
  check "the window is 792 x 566 logical pixels" [ "$VW $VH" = "792 566" ]
  check "nothing on stderr (no compose-file error)" [ ! -s "$WORK/lab8.log" ]
  check "at start Q1 shows a blue 0" q1_shows 0
  # Untouched by the pointer, which would have libdecor draw it again.
  check "libdecor's title bar shows" wait_for 3 title_bar_shows
  click 68 160 # D
  click 68 209 # C
  check "clicks on D then C give Q1 \"1\" on screen" wait_for 3 q1_shows 1
  x xdotool mousemove 5 5
  shoot && SHARE_1=$(pixels "$(box "${TEXT_BOX[@]}")" | edge_share)
  STRETCHED=$(convert "$SHOT" -crop "$(box "${TEXT_BOX[@]}")" +repage -filter Triangle \
    -resize 200% -depth 8 txt:- | edge_share)
  echo "  resident memory at output scale 1: $(rss_mib) MiB"
  # The close box at the right end of the title bar.
  x xdotool mousemove 5 5 sleep 0.05 mousemove $((VX + VW - 12)) $((VY - TITLE_H / 2)) \
    sleep 0.05 click 1
  check "the frame's close box ends the program with 0" exits_zero_within 3
else
  check "the window appears (log: $(cat "$WORK/lab8.log"))" false
fi
end_session

# --- output scale 2 -----------------------------------------------------------

echo "# weston, output scale 2"
start_x 2560 2048 && start_weston 2 || exit 1
if start_lab; then
  check "the window is 792 x 566 logical pixels, drawn at 1584 x 1132" \
    [ "$VW $VH" = "792 566" ]
  check "at start Q1 shows a blue 0 at its doubled place" q1_shows 0
  check "libdecor's title bar shows" wait_for 3 title_bar_shows
  click 68 160
  click 68 209
  check "clicks land on the doubled buttons: Q1 shows \"1\"" wait_for 3 q1_shows 1
  x xdotool mousemove 5 5
  shoot && SHARE_2=$(pixels "$(box "${TEXT_BOX[@]}")" | edge_share)
  echo "  edge share of the text: $SHARE_1 at scale 1, $SHARE_2 at scale 2," \
    "$STRETCHED for scale 1 stretched twice"
  check "the text is crisp: its rim no wider than at scale 1" \
    awk -v a="$SHARE_2" -v b="$SHARE_1" 'BEGIN { exit !(a <= b * 1.1) }'
  check "  ... where a stretched picture's rim is wider" \
    awk -v a="$STRETCHED" -v b="$SHARE_1" 'BEGIN { exit !(a > b * 1.3) }'
  echo "  resident memory at output scale 2: $(rss_mib) MiB"
  x xdotool key --delay 30 F10 Down Return
  check "F10, Down, Enter: \"Выход\" ends the program with 0" exits_zero_within 3
else
  check "the window appears at output scale 2 (log: $(cat "$WORK/lab8.log"))" false
fi

# --- the title bar in fresh sessions -------------------------------------------

# Libdecor draws the bar anew when the window is first activated, after it
# maps; whether that comes before the program's last frame varies from one
# session to the next.
end_session
for session in 3 4; do
  start_x 2560 2048 && start_weston 1 || exit 1
  if start_lab; then
    check "fresh session $session: libdecor's title bar shows" wait_for 3 title_bar_shows
  else
    check "fresh session $session: the window appears (log: $(cat "$WORK/lab8.log"))" false
  fi
  end_session
done
start_x 2560 2048 && start_weston 1 || exit 1

# --- choosing the desktop, failing to reach it ------------------------------------

x_window() { x xdotool search --pid "$LAB_PID" 2>/dev/null | grep -q .; }
WAYLAND_DISPLAY=$SOCKET "$LAB8" >"$WORK/lab8.log" 2>&1 &
LAB_PID=$!
session_child "$LAB_PID"
check "with DISPLAY and WAYLAND_DISPLAY both set the window is an X window" wait_for 10 x_window
not_weston() { ! find_view; }
check "  ... and not weston's" not_weston
end_process "$LAB_PID"

one_line_saying() { [ "$(wc -l <"$WORK/err")" = 1 ] && grep -q "$1" "$WORK/err"; }
env -u DISPLAY WAYLAND_DISPLAY=no-such-compositor "$LAB8" >"$WORK/out" 2>"$WORK/err"
status=$?
check "no compositor: status 1" [ "$status" = 1 ]
check "  ... and one line saying so: $(head -1 "$WORK/err")" \
  one_line_saying "no Wayland compositor at $XDG_RUNTIME_DIR/no-such"

# No EGL (glvnd finds no vendor): SDL cannot make a Wayland window at all.
env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json \
  "$LAB8" >"$WORK/out" 2>"$WORK/err"
status=$?
check "no EGL: status 1" [ "$status" = 1 ]
check "  ... and one line saying why: $(head -1 "$WORK/err")" one_line_saying "EGL"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
