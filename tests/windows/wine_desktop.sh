#!/usr/bin/env bash
# The real Windows program under Wine on a real desktop: a private Xvfb,
# openbox and Wine prefix, the program worked only from outside (window
# properties, window-manager requests, XTEST clicks, pixels read back).
# Under Wine the X window is exactly the client area: menu bar and client.
#   wine_desktop.sh <lab8.exe> full|brief
# "brief" (the 32-bit program) checks that it starts, shows the window and
# works one D, C click, and that the close box ends it.
set -uo pipefail

EXE=${1:?usage: wine_desktop.sh <lab8.exe> full|brief}
MODE=${2:-full}
TITLE="Лабораторная работа (сдвигающий регистр)"
SURFACE_W=792 # client area 792 x 546 plus the 20 px menu bar
SURFACE_H=566
MENU_BAR=20
# The designed frame's top-left, and where Wine's own frame metrics (3 px
# border, 19 px caption) put the client inside it.
FRAME_X=327 FRAME_Y=174
CLIENT_X=$((FRAME_X + 3)) CLIENT_Y=$((FRAME_Y + 22))

for tool in Xvfb openbox wine wineserver xprop xwininfo xdotool wmctrl import timeout; do
  command -v "$tool" >/dev/null || {
    echo "FAIL: $tool is missing (scripts/setup.sh installs it)"
    exit 1
  }
done
[ -f "$EXE" ] || {
  echo "FAIL: no program at $EXE"
  exit 1
}

WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
LAB_PID=

ended() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ] || [ -z "$state" ]
}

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
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  end_process "$WM_PID"
  end_process "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 2' INT TERM HUP

. "$(dirname "$0")/../desktop/check.sh"

wait_for() { # wait_for <seconds> <command...>
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

x() { timeout 10 "$@"; }

# --- the desktop and the prefix ----------------------------------------------

exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
wait_for 10 test -s "$WORK/display" || {
  echo "FAIL: Xvfb did not start"
  exit 1
}
export DISPLAY=:$(head -1 "$WORK/display")
unset XAUTHORITY
export LC_ALL=C.UTF-8
export HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d"

openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
wm_running() { x xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
wait_for 10 wm_running || {
  echo "FAIL: openbox did not start"
  exit 1
}
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i </dev/null >"$WORK/wineboot.log" 2>&1

# --- the program -------------------------------------------------------------

WIN=

start_lab() {
  wine "$EXE" >"$WORK/lab8.log" 2>&1 &
  LAB_PID=$!
  WIN=
  wait_for 20 find_window || { echo "no window"; return 1; }
  wait_for 10 window_state_is 1 || { echo "not mapped"; return 1; }
  wait_for 10 framed || return 1
  wait_for 10 painted
}

# Given a Unix path, wine starts the program through its start.exe, which
# waits for it and passes its exit status on; the window's _NET_WM_PID is
# the program's own process, no child of this one.  The desktop is ours:
# the program's class (its file name) finds its window.
find_window() {
  WIN=$(x xdotool search --onlyvisible --classname "$(basename "$EXE")" 2>/dev/null | head -1)
  [ -n "$WIN" ]
}
framed() { x xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q '= [1-9]'; }
painted() { [ "$(level_at_indicator 1)" = 0 ]; }
lab_ended() { ended "$LAB_PID"; }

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

prop_values() { # prop_values <property> <count>
  local format=' ' i
  for ((i = 0; i < $2; i++)); do format+="\$$i "; done
  x xprop -id "$WIN" -notype -f "$1" 32c "$format" "$1" | sed -e "s/^$1 *//" -e "s/ *$//"
}

window_state_is() { [ "$(prop_values WM_STATE 1)" = "$1" ]; }

client_geometry() {
  x xwininfo -id "$WIN" | awk '
    /Absolute upper-left X/ {cx = $NF} /Absolute upper-left Y/ {cy = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {print cx, cy, w, h}'
}

size_is() {
  local g
  read -ra g <<<"$(client_geometry)"
  [ "${g[2]}" = "$1" ] && [ "${g[3]}" = "$2" ]
}

client_at() {
  local g
  read -ra g <<<"$(client_geometry)"
  [ "${g[0]}" = "$1" ] && [ "${g[1]}" = "$2" ]
}

size_hints_fix() {
  local hints
  hints=$(x xprop -id "$WIN" WM_NORMAL_HINTS)
  grep -q "minimum size: $1 by $2" <<<"$hints" && grep -q "maximum size: $1 by $2" <<<"$hints"
}

no_action() { ! prop _NET_WM_ALLOWED_ACTIONS | grep -qE "$1"; }
has_actions() {
  local actions action
  actions=$(prop _NET_WM_ALLOWED_ACTIONS)
  for action in "$@"; do grep -q "_NET_WM_ACTION_$action" <<<"$actions" || return 1; done
}
no_state() { ! prop _NET_WM_STATE | grep -q "$1"; }
framed_at_design_place() {
  no_state FULLSCREEN && framed && client_at "$CLIENT_X" "$CLIENT_Y" &&
    size_is "$SURFACE_W" "$SURFACE_H"
}

# The program's icon, not Wine's default: its dark green field is there.
has_program_icon() {
  x xprop -id "$WIN" -notype -f _NET_WM_ICON 32x ' $0+' _NET_WM_ICON | grep -q '0xff008000'
}

# Only the program's own window on the desktop: no message box, no crash
# dialog beside it.
client_count() {
  x xprop -root -notype -f _NET_CLIENT_LIST 32x ' $0+' _NET_CLIENT_LIST |
    sed -e 's/^_NET_CLIENT_LIST *//' | tr ',' '\n' | grep -c 0x
}
only_window() { [ "$(client_count)" = 1 ]; }
no_window() { [ "$(client_count)" = 0 ]; }

# --- pixels (the same probes as the Linux desktop suite) ---------------------

level_in_box() { # level_in_box <left> <top> <width> <height>, client design pixels
  x import -window "$WIN" -crop "${3}x${4}+${1}+$(($2 + MENU_BAR))" +repage -depth 8 txt:- \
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
declare -A BUTTON_TOP=([D]=148 [C]=197 [R]=245)
level_at_button() { level_in_box 58 $((BUTTON_TOP[$1] + 2)) 21 21; }

levels() {
  local shown="" b k
  for b in D C R; do shown+=$(level_at_button "$b"); done
  shown+=" "
  for k in 1 2 3 4 5 6 7 8; do shown+=$(level_at_indicator "$k"); done
  echo "$shown"
}

differ() { ! cmp -s "$1" "$2"; }
# The sheet's heading as raw pixels, to tell the faces of two sessions apart.
save_heading() { x import -window "$WIN" -crop 380x50+200+20 +repage -depth 8 "rgb:$WORK/heading-$1"; }

click_client() { x xdotool mousemove --window "$WIN" "$1" $(($2 + MENU_BAR)) click 1; }
click_button() { click_client 68 $((BUTTON_TOP[$1] + 12)); }

EXPECTED=
levels_are_expected() { [ "$(levels)" = "$EXPECTED" ]; }
levels_become() {
  EXPECTED=$1
  wait_for 5 levels_are_expected || {
    echo "     shown: $(levels), expected: $1"
    return 1
  }
}

# --- the 32-bit program: starts, works, ends ---------------------------------

if [ "$MODE" = brief ]; then
  echo "# $(basename "$(dirname "$EXE")") program under Wine (display $DISPLAY)"
  if start_lab; then
    check "_NET_WM_NAME is the window's caption" [ "$(prop _NET_WM_NAME)" = "$TITLE" ]
    check "the client is $SURFACE_W x $SURFACE_H" size_is $SURFACE_W $SURFACE_H
    check "at start every level shows a blue 0" levels_become "000 00000000"
    click_button D
    click_button C
    check "D then C shifts D's 1 into Q1" levels_become "110 10000000"
    x wmctrl -i -c "$WIN"
    check "the close box ends the program with 0" lab_exits_zero_within 5
  else
    check "the window appears (log: $(cat "$WORK/lab8.log"))" false
  fi
  stop_lab
  echo "# $FAILURES failed"
  [ "$FAILURES" -eq 0 ]
  exit
fi

# --- the 64-bit program: everything the Linux desktop suite asks -------------

echo "# the program under Wine (display $DISPLAY)"
if ! start_lab; then
  echo "FAIL the window appears (log: $(cat "$WORK/lab8.log"))"
  exit 1
fi
check "_NET_WM_NAME is the window's caption" [ "$(prop _NET_WM_NAME)" = "$TITLE" ]
check "WM_NAME decodes to the same caption" [ "$(prop WM_NAME)" = "$TITLE" ]
check "the window shows the program's own icon" has_program_icon
check "the Windows frame is at $FRAME_X,$FRAME_Y (client at $CLIENT_X,$CLIENT_Y)" \
  client_at $CLIENT_X $CLIENT_Y
check "the client is $SURFACE_W x $SURFACE_H" size_is $SURFACE_W $SURFACE_H
check "WM_NORMAL_HINTS min = max = the window's size" size_hints_fix $SURFACE_W $SURFACE_H
check "_NET_WM_ALLOWED_ACTIONS has no maximise and no resize" \
  no_action '_NET_WM_ACTION_(MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE)'
check "_NET_WM_ALLOWED_ACTIONS has close, move and minimise" has_actions CLOSE MOVE MINIMIZE
check "the program's window is the only one on the desktop" only_window
save_heading liberation

x xdotool windowsize "$WIN" 1000 700
sleep 0.5
check "a resize request leaves the size" size_is $SURFACE_W $SURFACE_H

x wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
sleep 0.5
check "a maximise request leaves the size" size_is $SURFACE_W $SURFACE_H
check "a maximise request leaves the place" client_at $CLIENT_X $CLIENT_Y
check "a maximise request sets no maximised state" wait_for 1 no_state MAXIMIZED

# Under Wine the window manager's full screen is otherwise accepted: it
# takes the frame away and puts the client at the screen's corner.
x wmctrl -i -r "$WIN" -b add,fullscreen
sleep 1
check "a full-screen request is declined: framed, at its place, its size" \
  wait_for 3 framed_at_design_place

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

x wmctrl -i -c "$WIN"
check "the close box (WM_DELETE_WINDOW) ends the program with 0" lab_exits_zero_within 5
check "  ... and leaves no window behind" wait_for 3 no_window
stop_lab

echo "# the menu"
if start_lab; then
  click_button D
  click_button C
  levels_become "110 10000000" >/dev/null
  x xdotool mousemove --window "$WIN" 18 10 click 1
  sleep 0.3
  x xdotool mousemove --window "$WIN" 40 30 click 1
  check "\"Файл\" -> \"Выход\" ends the program with 0" lab_exits_zero_within 5
else
  check "the window appears again" false
fi
stop_lab

# A machine without the metric-compatible faces: Wine's GDI then lists only
# DejaVu, and every face falls back; the window still comes up and works.
echo "# without the Liberation faces"
mkdir -p "$WORK/fonts"
cat >"$WORK/fonts/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$WORK/fonts/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
# A prefix of its own: Wine keeps the faces it once saw in the prefix's
# registry and would still list Liberation.
wineserver -k
export WINEPREFIX=$WORK/prefix-dejavu FONTCONFIG_FILE=$WORK/fonts/fonts.conf
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i </dev/null >"$WORK/wineboot.log" 2>&1
if start_lab; then
  check "the window comes up with every level a blue 0" levels_become "000 00000000"
  save_heading dejavu
  check "  ... its texts in another face" differ "$WORK/heading-liberation" "$WORK/heading-dejavu"
  click_button D
  click_button C
  check "D then C shifts D's 1 into Q1" levels_become "110 10000000"
  check "no message box beside the window" only_window
  x wmctrl -i -c "$WIN"
  check "the close box ends the program with 0" lab_exits_zero_within 5
else
  check "the window appears without the Liberation faces" false
fi
stop_lab

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
