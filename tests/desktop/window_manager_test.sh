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
require_programs "$LAB8"

. "$(dirname "$0")/session.sh"
. "$(dirname "$0")/lab_window.sh"

# --- the desktop -------------------------------------------------------------

start_x 2560 1600 || exit 1
export LC_ALL=C.UTF-8 # xprop decodes COMPOUND_TEXT in the locale
export HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache
start_openbox || exit 1

# --- the program -------------------------------------------------------------

# The program runs with a home of its own and no session bus, so anything
# it (or a library under it) writes or starts there shows.
LAB_HOME=$WORK/lab-home
mkdir -p "$LAB_HOME"
start_lab() {
  start_lab_window 10 env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR HOME="$LAB_HOME" \
    XDG_CONFIG_HOME="$LAB_HOME/.config" XDG_CACHE_HOME="$LAB_HOME/.cache" "$LAB8"
}

framed() { x xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q =; }

find_window() {
  WIN=$(x xdotool search --pid "$LAB_PID" 2>/dev/null | head -1)
  [ -n "$WIN" ]
}

# What a user sees as the window's place is its frame's top-left corner
# (where the title bar starts), as the designed position of a form is.
frame_at() { # frame_at <x> <y>
  local geometry extents
  read -ra geometry <<<"$(client_geometry)"
  read -ra extents <<<"$(prop_values _NET_FRAME_EXTENTS 4)" # left right top bottom
  [ $((geometry[0] - extents[0])) = "$1" ] && [ $((geometry[1] - extents[2])) = "$2" ]
}

# The window leads its own group and is its own client leader, and the
# leader carries the program's pid: how tools find the application under
# the pointer.
leads_itself_with_pid() {
  local leader group pid
  leader=$(prop WM_CLIENT_LEADER | grep -o '0x[0-9a-f]*')
  group=$(x xprop -id "$WIN" WM_HINTS | sed -n 's/.*group leader: *//p')
  [ -n "$leader" ] && [ -n "$group" ] || return 1
  pid=$(x xprop -id "$((leader))" -notype _NET_WM_PID | sed 's/.* = //')
  [ "$((leader))" = "$((WIN))" ] && [ "$((group))" = "$((WIN))" ] && [ "$pid" = "$LAB_PID" ]
}

framed_at_design_place() {
  no_state FULLSCREEN && frame_at 327 174 && size_is "$SURFACE_W" "$SURFACE_H"
}

# --- session at scale 1 ------------------------------------------------------

echo "# session at 96 dpi (display $DISPLAY)"
start_lab_or_end
check_caption
check "_NET_WM_ICON_NAME is the application's title" [ "$(prop _NET_WM_ICON_NAME)" = "$APP_TITLE" ]
check "WM_ICON_NAME decodes to the same title" [ "$(prop WM_ICON_NAME)" = "$APP_TITLE" ]
check "WM_CLASS is lab8, lab8" [ "$(prop WM_CLASS)" = 'lab8", "lab8' ]
check "the window is its group's leader and client leader, with the program's pid" \
  leads_itself_with_pid
check "_NET_WM_ICON is 32 x 32" [ "$(prop_values _NET_WM_ICON 2)" = "32 32" ]
check "the frame's top-left is at 327,174" frame_at 327 174
check "the client is $SURFACE_W x $SURFACE_H" size_is $SURFACE_W $SURFACE_H
check "WM_NORMAL_HINTS min = max = the window's size" size_hints_fix $SURFACE_W $SURFACE_H
check "_NET_WM_ALLOWED_ACTIONS has no maximise and no resize" \
  no_action '_NET_WM_ACTION_(MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE)'
check "_NET_WM_ALLOWED_ACTIONS has close, move and minimise" has_actions CLOSE MOVE MINIMIZE

check_resize_and_maximise_refused frame_at 327 174

# openbox offers full screen to every normal window; the program declines it,
# which brings the frame and the close box back at once.
x wmctrl -i -r "$WIN" -b add,fullscreen
sleep 1
check "a full-screen request is declined" framed_at_design_place
check "  ... and leaves the size" size_is $SURFACE_W $SURFACE_H
check "the window is still framed and at its place" frame_at 327 174

# The register, worked with the mouse on the real window.
check_register_steps
check_keyboard_steps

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
  click_menu_exit 0.2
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
