#!/usr/bin/env bash
# The real program on a real desktop: its own Xvfb and openbox, worked only
# from outside (window properties, window-manager requests, synthetic mouse
# input through XTEST, pixels read back from the window).
# Usage: window_manager_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: window_manager_test.sh <build-dir>}
LAB8=$BUILD/lab8
TITLE="Лабораторная работа (сдвигающий регистр)"
APP_TITLE="Лабораторная работа"
SURFACE_W=792 # client area 792 x 546 plus the 20 px menu bar
SURFACE_H=566
MENU_BAR=20

. "$(dirname "$0")/../require_tools.sh"
require_tools Xvfb openbox xprop xwininfo xdotool wmctrl import convert timeout
[ -x "$LAB8" ] || {
  echo "FAIL: no program at $LAB8"
  exit 1
}

WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
LAB_PID=

# True once a child has ended (a zombie counts: its status is waiting).
ended() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ] || [ -z "$state" ]
}

# Ends one of our children: politely, then for good after 3 s.
end_process() {
  local pid=$1 tries=30
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null
  while ((tries-- > 0)) && ! ended "$pid"; do sleep 0.1; done
  ended "$pid" || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

cleanup() {
  end_process "$LAB_PID"
  end_process "$WM_PID"
  end_process "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 2' INT TERM HUP

. "$(dirname "$0")/check.sh"

# Polls a command every 0.1 s for up to <seconds>.
wait_for() { # wait_for <seconds> <command...>
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

x() { timeout 10 "$@"; } # no X client call may hang the suite

# --- the desktop -------------------------------------------------------------

# Xvfb picks a free display itself and writes its number to the pipe.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
wait_for 10 test -s "$WORK/display" || {
  echo "FAIL: Xvfb did not start"
  cat "$WORK/xvfb.log"
  exit 1
}
export DISPLAY=:$(head -1 "$WORK/display")
unset XAUTHORITY
export LC_ALL=C.UTF-8 # xprop decodes COMPOUND_TEXT in the locale
export HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache

openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
wm_running() { x xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
wait_for 10 wm_running || {
  echo "FAIL: openbox did not start"
  cat "$WORK/openbox.log"
  exit 1
}

# --- the program -------------------------------------------------------------

WIN=
SCALE=1

# The program runs with a home of its own and no session bus, so anything
# it (or a library under it) writes or starts there shows.
LAB_HOME=$WORK/lab-home
mkdir -p "$LAB_HOME"
start_lab() {
  env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR HOME="$LAB_HOME" \
    XDG_CONFIG_HOME="$LAB_HOME/.config" XDG_CACHE_HOME="$LAB_HOME/.cache" \
    "$LAB8" >"$WORK/lab8.log" 2>&1 &
  LAB_PID=$!
  WIN=
  wait_for 10 find_window || { echo "no window"; return 1; }
  # Mapped and framed by the window manager, and first painted.
  wait_for 10 window_state_is 1 || { echo "not mapped: $(prop_values WM_STATE 1)"; return 1; }
  wait_for 10 framed || return 1
  wait_for 10 painted
}

framed() { x xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q =; }
painted() { [ "$(level_at_indicator 1)" = 0 ]; }

find_window() {
  WIN=$(x xdotool search --pid "$LAB_PID" 2>/dev/null | head -1)
  [ -n "$WIN" ]
}

lab_ended() { ended "$LAB_PID"; }

# Waits up to <seconds> for the program to end; true if it ended with 0.
lab_exits_zero_within() {
  wait_for "$1" lab_ended || return 1
  wait "$LAB_PID"
  local status=$?
  LAB_PID=
  [ "$status" -eq 0 ]
}

stop_lab() {
  end_process "$LAB_PID"
  LAB_PID=
}

prop() { x xprop -id "$WIN" -notype "$1" | sed -e "s/^$1 = //" -e 's/^"//' -e 's/"$//'; }

prop_values() { # prop_values <property> <count>: the first <count> 32-bit values
  local format=' ' i
  for ((i = 0; i < $2; i++)); do format+="\$$i "; done
  x xprop -id "$WIN" -notype -f "$1" 32c "$format" "$1" | sed -e "s/^$1 *//" -e "s/ *$//"
}

window_state_is() { [ "$(prop_values WM_STATE 1)" = "$1" ]; }

# Client position on the screen and size, from the X server itself.
client_geometry() {
  x xwininfo -id "$WIN" | awk '
    /Absolute upper-left X/ {cx = $NF} /Absolute upper-left Y/ {cy = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {print cx, cy, w, h}'
}

size_is() { # size_is <w> <h>
  local geometry
  read -ra geometry <<<"$(client_geometry)"
  [ "${geometry[2]}" = "$1" ] && [ "${geometry[3]}" = "$2" ]
}

# What a user sees as the window's place is its frame's top-left corner
# (where the title bar starts), as the designed position of a form is.
frame_at() { # frame_at <x> <y>
  local geometry extents
  read -ra geometry <<<"$(client_geometry)"
  read -ra extents <<<"$(prop_values _NET_FRAME_EXTENTS 4)" # left right top bottom
  [ $((geometry[0] - extents[0])) = "$1" ] && [ $((geometry[1] - extents[2])) = "$2" ]
}

# --- pixels ------------------------------------------------------------------

# Counts red and blue ink in a box of the window (design coordinates of the
# client area, scaled like the program scales them) and names the level:
# 1 for red ink only, 0 for blue ink only, ? otherwise.
level_in_box() { # level_in_box <left> <top> <width> <height>
  local left top width height
  left=$(awk -v v="$1" -v s="$SCALE" 'BEGIN{printf "%d", v * s}')
  top=$(awk -v v="$(($2 + MENU_BAR))" -v s="$SCALE" 'BEGIN{printf "%d", v * s}')
  width=$(awk -v v="$3" -v s="$SCALE" 'BEGIN{printf "%d", v * s}')
  height=$(awk -v v="$4" -v s="$SCALE" 'BEGIN{printf "%d", v * s}')
  x import -window "$WIN" -crop "${width}x${height}+${left}+${top}" +repage -depth 8 txt:- \
    2>/dev/null | awk '
      NR > 1 {
        sub(/^[^(]*\(/, ""); split($0, c, /[,)]/)
        r = c[1] + 0; g = c[2] + 0; b = c[3] + 0
        if (r > 150 && g < 100 && b < 100) red++
        if (b > 150 && r < 100 && g < 100) blue++
      }
      END {
        if (red >= 5 && blue == 0) print 1
        else if (blue >= 5 && red == 0) print 0
        else print "?"
      }'
}

level_at_indicator() { level_in_box 304 $((142 + 32 * ($1 - 1))) 13 23; }

# Buttons D, C, R: 25 x 25 at left 56, tops 148, 197, 245.
declare -A BUTTON_TOP=([D]=148 [C]=197 [R]=245)
level_at_button() { level_in_box 58 $((BUTTON_TOP[$1] + 2)) 21 21; }

# Every level on screen, D C R then Q1..Q8, as one word.
levels() {
  local shown="" b k
  for b in D C R; do shown+=$(level_at_button "$b"); done
  shown+=" "
  for k in 1 2 3 4 5 6 7 8; do shown+=$(level_at_indicator "$k"); done
  echo "$shown"
}

# A left click at client coordinates (design pixels), given the way a user
# gives it: the pointer moves there and the button goes down and up.
click_client() { # click_client <x> <y>
  local wx wy
  wx=$(awk -v v="$1" -v s="$SCALE" 'BEGIN{printf "%d", (v + 0.5) * s}')
  wy=$(awk -v v="$(($2 + MENU_BAR))" -v s="$SCALE" 'BEGIN{printf "%d", (v + 0.5) * s}')
  x xdotool mousemove --window "$WIN" "$wx" "$wy" click 1
}
click_button() { click_client 68 $((BUTTON_TOP[$1] + 12)); }

# Polls the screen until it shows the expected levels.
EXPECTED=
levels_are_expected() { [ "$(levels)" = "$EXPECTED" ]; }
levels_become() { # levels_become <expected>
  EXPECTED=$1
  wait_for 5 levels_are_expected || {
    echo "     shown: $(levels), expected: $1"
    return 1
  }
}

no_action() { ! prop _NET_WM_ALLOWED_ACTIONS | grep -qE "$1"; }
no_state() { ! prop _NET_WM_STATE | grep -q "$1"; }
has_actions() {
  local actions action
  actions=$(prop _NET_WM_ALLOWED_ACTIONS)
  for action in "$@"; do grep -q "_NET_WM_ACTION_$action" <<<"$actions" || return 1; done
}
size_hints_fix() { # size_hints_fix <w> <h>: the window manager may not resize it
  local hints
  hints=$(x xprop -id "$WIN" WM_NORMAL_HINTS)
  grep -q "minimum size: $1 by $2" <<<"$hints" && grep -q "maximum size: $1 by $2" <<<"$hints"
}
framed_at_design_place() {
  no_state FULLSCREEN && frame_at 327 174 && size_is "$SURFACE_W" "$SURFACE_H"
}

# --- session at scale 1 ------------------------------------------------------

echo "# session at 96 dpi (display $DISPLAY)"
if ! start_lab; then
  echo "FAIL the window appears (log: $(cat "$WORK/lab8.log"))"
  exit 1
fi
check "_NET_WM_NAME is the window's caption" [ "$(prop _NET_WM_NAME)" = "$TITLE" ]
check "WM_NAME decodes to the same caption" [ "$(prop WM_NAME)" = "$TITLE" ]
check "_NET_WM_ICON_NAME is the application's title" [ "$(prop _NET_WM_ICON_NAME)" = "$APP_TITLE" ]
check "WM_ICON_NAME decodes to the same title" [ "$(prop WM_ICON_NAME)" = "$APP_TITLE" ]
check "WM_CLASS is lab8, lab8" [ "$(prop WM_CLASS)" = 'lab8", "lab8' ]
check "_NET_WM_ICON is 32 x 32" [ "$(prop_values _NET_WM_ICON 2)" = "32 32" ]
check "the frame's top-left is at 327,174" frame_at 327 174
check "the client is $SURFACE_W x $SURFACE_H" size_is $SURFACE_W $SURFACE_H
check "WM_NORMAL_HINTS min = max = the window's size" size_hints_fix $SURFACE_W $SURFACE_H
check "_NET_WM_ALLOWED_ACTIONS has no maximise and no resize" \
  no_action '_NET_WM_ACTION_(MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE)'
check "_NET_WM_ALLOWED_ACTIONS has close, move and minimise" has_actions CLOSE MOVE MINIMIZE

x xdotool windowsize "$WIN" 1000 700
sleep 0.5
check "a resize request leaves the size" size_is $SURFACE_W $SURFACE_H

x wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
sleep 0.5
check "a maximise request leaves the size" size_is $SURFACE_W $SURFACE_H
check "a maximise request leaves the place" frame_at 327 174
check "a maximise request sets no maximised state" wait_for 1 no_state MAXIMIZED

# openbox offers full screen to every normal window; the program declines it,
# which brings the frame and the close box back at once.
x wmctrl -i -r "$WIN" -b add,fullscreen
sleep 1
check "a full-screen request is declined" framed_at_design_place
check "  ... and leaves the size" size_is $SURFACE_W $SURFACE_H
check "the window is still framed and at its place" frame_at 327 174

# The register, worked with the mouse on the real window.
check "at start every level shows a blue 0" levels_become "000 00000000"
click_button D
check "clicking D shows D at 1" levels_become "100 00000000"
click_button C
check "clicking C shifts D's 1 into Q1" levels_become "110 10000000"
click_button C
click_button C
check "another rising edge of C moves it to Q2, Q1 takes D" levels_become "110 11000000"
click_button R
check "clicking R clears every stage" levels_become "111 00000000"
click_button R
click_button C
click_button C
click_button D
click_button C
click_button C
check "after R goes back, the register shifts again" levels_become "010 01000000"

shown=$(levels)
x xdotool windowminimize --sync "$WIN"
check "minimise makes the window iconic" wait_for 5 window_state_is 3
x wmctrl -i -a "$WIN"
check "restore maps it again" wait_for 5 window_state_is 1
check "  ... and every level is shown as before" levels_become "$shown"
check "  ... at the same place and size" framed_at_design_place

x wmctrl -i -c "$WIN"
check "the close box (WM_DELETE_WINDOW) ends the program with 0" lab_exits_zero_within 3
stop_lab
# Without a session bus libdbus would start one for SDL, and write its
# address under ~/.dbus.
check "the program wrote nothing under its home, started no bus" \
  [ -z "$(find "$LAB_HOME" -mindepth 1 -print -quit)" ]

# --- "Файл" -> "Выход" -------------------------------------------------------

echo "# the menu"
if start_lab; then
  click_button D
  click_button C
  levels_become "110 10000000" >/dev/null
  x xdotool mousemove --window "$WIN" 18 10 click 1
  sleep 0.2
  x xdotool mousemove --window "$WIN" 40 30 click 1
  check "\"Файл\" -> \"Выход\" ends the program at once with 0" lab_exits_zero_within 2
else
  check "the window appears again" false
fi
stop_lab

# --- session at 192 dpi --------------------------------------------------------

echo "# session with Xft.dpi: 192"
# Among other resources, as desktops write them: the lookup finds its line.
x xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n'
SCALE=2
if start_lab; then
  check "the window comes up twice the size" size_is $((SURFACE_W * 2)) $((SURFACE_H * 2))
  check "WM_NORMAL_HINTS min = max = the scaled size" \
    size_hints_fix $((SURFACE_W * 2)) $((SURFACE_H * 2))
  check "every level shows a blue 0 at scaled places" levels_become "000 00000000"
  click_button D
  click_button C
  check "clicks at scaled places work the register" levels_become "110 10000000"
  x wmctrl -i -c "$WIN"
  check "the close box ends the program with 0" lab_exits_zero_within 3
else
  check "the window appears at 192 dpi" false
fi
stop_lab
x xprop -root -remove RESOURCE_MANAGER

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
