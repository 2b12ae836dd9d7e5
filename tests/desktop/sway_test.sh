#!/usr/bin/env bash
# The real program on a tiling Wayland compositor: sway (headless, drawn in
# software, run as an unprivileged user).  A tiling compositor floats only
# the toplevels whose minimum and maximum size are equal, so the fixed
# window must say so, alone and beside a window sway tiles; the dock's name
# for it is its launcher's; moved to an output of scale 2 it is drawn at
# that scale, as a window opened there.  Pixels read back from sway's own
# screenshots.
# Usage: sway_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: sway_test.sh <build-dir>}
LAB8=$BUILD/lab8

. "$(dirname "$0")/../require_tools.sh"
require_tools sway swaymsg grim setpriv weston-flower convert compare timeout
require_programs "$LAB8"
LAUNCHER=$(ls "$BUILD"/share/*.desktop 2>/dev/null | head -1)
[ -n "$LAUNCHER" ] || {
  echo "FAIL: no launcher in $BUILD/share"
  exit 1
}

. "$(dirname "$0")/session.sh"
export LC_ALL=C.UTF-8
unset DISPLAY

# The view of a process in sway's tree: FLOATING (1 or 0), APP_ID, and its
# content's box in the layout's logical pixels, VX VY VW VH.
view_of() { # view_of <pid>
  local found
  found=$(x swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node, floating):
    if node.get("pid") == pid:
        r, w = node["rect"], node["window_rect"]
        print(int(floating), node.get("app_id") or "-", r["x"] + w["x"], r["y"] + w["y"],
              w["width"], w["height"])
        sys.exit(0)
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin), False)
sys.exit(1)' "$1")
  [ -n "$found" ] || return 1
  read -r FLOATING APP_ID VX VY VW VH <<<"$found"
}

# The picture of the output the program's view is on, with the view as it
# is now (sway may still move it while it maps): OUT_X (the output's left
# edge) and OUT_S (its scale) turn the view's place into the picture's.
SHOT=$WORK/shot.png
OUT_X=0 OUT_S=1
SECOND_OUTPUT=0 # HEADLESS-2, at 1280,0, once the suite has made it
SECOND_SCALE=2  # its scale
shoot() {
  view_of "$LAB_PID" && rm -f "$SHOT" || return 1
  local output=HEADLESS-1
  OUT_X=0 OUT_S=1
  if [ "$SECOND_OUTPUT" = 1 ] && [ "$VX" -ge 1280 ]; then output=HEADLESS-2 OUT_X=1280 OUT_S=$SECOND_SCALE; fi
  x grim -o "$output" "$SHOT" 2>/dev/null && [ -s "$SHOT" ]
}
# Counts of red and blue ink in a box of the window's client area (design
# pixels; the menu bar is 20 px above it): "RED BLUE".
inks_in() { # inks_in <left> <top> <width> <height>
  local s=$OUT_S
  convert "$SHOT" -crop "$(($3 * s))x$(($4 * s))+$(((VX - OUT_X + $1) * s))+$(((VY + 20 + $2) * s))" \
    +repage -depth 8 txt:- \
    2>/dev/null | awk '
    NR > 1 {
      sub(/^[^(]*\(/, ""); split($0, c, /[,)]/)
      if (c[1] > 150 && c[2] < 100 && c[3] < 100) red++
      if (c[3] > 150 && c[1] < 100 && c[2] < 100) blue++
    }
    END { print red + 0, blue + 0 }'
}
# Q1's blue 0, at the left; the footer's red address, at the right end.
q1_shows_zero() { shoot && read -r red blue < <(inks_in 304 142 13 23) && ((red == 0 && blue >= 5)); }
footer_shows() { shoot && read -r red blue < <(inks_in 690 529 100 15) && ((red >= 20 && blue == 0)); }

LAB_PID=
start_lab() {
  "$LAB8" >"$WORK/lab8.log" 2>&1 &
  LAB_PID=$!
  session_child "$LAB_PID"
  wait_for 10 view_of "$LAB_PID" && wait_for 10 q1_shows_zero
}
floats_at_its_size() { [ "$FLOATING $VW $VH" = "1 792 566" ]; }

start_sway 1280 720 || exit 1
echo "# sway $(sway --version | awk '{print $3}'), headless output 1280 x 720"

if start_lab; then
  check "the app_id is the launcher's name ($APP_ID)" [ "$APP_ID" = "$(basename "$LAUNCHER" .desktop)" ]
  check "alone, the window floats at 792 x 566 (floating $FLOATING, $VW x $VH)" floats_at_its_size
  check "  ... and shows the footer at its right end" footer_shows
  check "nothing on stderr" [ ! -s "$WORK/lab8.log" ]
else
  check "the window appears (log: $(cat "$WORK/lab8.log"))" false
fi
end_child "$LAB_PID"

# A window sway tiles, then the program: sway would give it half the output.
weston-flower >"$WORK/shm.log" 2>&1 &
SHM_PID=$!
session_child "$SHM_PID"
if wait_for 10 view_of "$SHM_PID" && start_lab; then
  check "beside a tiled window it floats at 792 x 566 (floating $FLOATING, $VW x $VH)" \
    floats_at_its_size
  check "  ... and shows the footer at its right end, nothing cut off" footer_shows
  view_of "$SHM_PID" && check "  ... while the other window tiles the output ($VW x $VH)" \
    [ "$FLOATING" = 0 ]
else
  check "both windows appear (log: $(cat "$WORK/lab8.log" "$WORK/shm.log"))" false
fi
end_child "$LAB_PID"
end_child "$SHM_PID"

# A second output at scale 2 plugged in beside the first while the program
# runs: moved there, the window is drawn at that scale, crisp, as one opened
# there; back, and beside the second output, as on the first alone.  The
# scale of the output under the window changed, 1 to 2 and back, it is
# drawn again as one opened at that scale.
on_output() { view_of "$LAB_PID" && [ "$VX" -ge 1280 ]; }
# The window's content as its output shows it, in the output's pixels.
content_shot() { # content_shot <png>
  shoot && convert "$SHOT" -crop \
    "$((VW * OUT_S))x$((VH * OUT_S))+$(((VX - OUT_X) * OUT_S))+$((VY * OUT_S))" +repage "$1"
}
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
drawn_as() { content_shot "$WORK/now.png" && same_pixels "$WORK/now.png" "$1"; } # drawn_as <png>
if start_lab && content_shot "$WORK/scale-1.png"; then
  MOVED=$LAB_PID
  echo "# a second output plugged in, 2400 x 1600 at scale 2"
  x swaymsg create_output >/dev/null
  x swaymsg output HEADLESS-2 scale 2 pos 1280 0 mode 2400x1600 >/dev/null
  x swaymsg output HEADLESS-1 pos 0 0 >/dev/null # else sway puts it right of the new one
  SECOND_OUTPUT=1
  x swaymsg focus output HEADLESS-2 >/dev/null
  if start_lab && wait_for 5 on_output && content_shot "$WORK/scale-2.png"; then
    end_child "$LAB_PID"
    LAB_PID=$MOVED
    x swaymsg "[pid=$LAB_PID] move to output HEADLESS-2" >/dev/null
    check "moved there, the window is drawn at scale 2 as one opened there is" \
      wait_for 5 drawn_as "$WORK/scale-2.png"
    x swaymsg "[pid=$LAB_PID] move to output HEADLESS-1" >/dev/null
    check "  ... and moved back, at scale 1 again" wait_for 5 drawn_as "$WORK/scale-1.png"
    end_child "$LAB_PID"
    x swaymsg focus output HEADLESS-1 >/dev/null
    start_lab
    check "opened on the first output beside it, at scale 1 as before" \
      wait_for 5 drawn_as "$WORK/scale-1.png"
    end_child "$LAB_PID"
    echo "# the second output's scale changed under the window: 1, 2, 1"
    # sway leaves a floating window where it was, partly off an output
    # made smaller: moved back inside it, as a window opened there is.
    rescale_second() { # rescale_second <scale>
      x swaymsg output HEADLESS-2 scale "$1" >/dev/null && SECOND_SCALE=$1 &&
        x swaymsg "[pid=$LAB_PID] move position center" >/dev/null
    }
    x swaymsg output HEADLESS-2 scale 1 >/dev/null
    SECOND_SCALE=1
    x swaymsg focus output HEADLESS-2 >/dev/null
    if start_lab && wait_for 5 on_output; then
      check "opened on it at scale 1, as on the first output" \
        wait_for 5 drawn_as "$WORK/scale-1.png"
      rescale_second 2
      check "  ... its output's scale made 2, as a window opened at scale 2" \
        wait_for 5 drawn_as "$WORK/scale-2.png"
      rescale_second 1
      check "  ... and 1 again, as a window opened at scale 1" \
        wait_for 5 drawn_as "$WORK/scale-1.png"
      check "  ... nothing on stderr" [ ! -s "$WORK/lab8.log" ]
    else
      check "the window opens on the second output at scale 1 (log: $(cat "$WORK/lab8.log"))" false
    fi
  else
    check "the window opens on the second output (log: $(cat "$WORK/lab8.log"))" false
  fi
else
  check "the window appears (log: $(cat "$WORK/lab8.log"))" false
fi
end_session

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
