#!/usr/bin/env bash
# The real Windows program under Wine on a real desktop: a private Xvfb,
# openbox and Wine prefix, the program worked only from outside (window
# properties, window-manager requests, XTEST clicks, pixels read back).
# Under Wine the X window is exactly the client area: menu bar and client.
# The taskbar's side is read and worked from inside Wine by the probe
# (tests/windows/taskbar_probe.cpp) in the same prefix and wineserver.
#   wine_desktop.sh <lab8.exe> full|brief <lab8_taskbar_probe.exe> \
#                   [<lab8_uncarried.exe> <lab8_message_box_probe.exe>]
# "brief" (the 32-bit program) checks that it starts, shows the window with
# its taskbar button and works one D, C click, and that the close box ends it.
# "full" ends with machines without the designed faces: the program draws
# with the ones it carries, and a build that carries none refuses to start
# without any font, in a message box (read and closed by the probe).
set -uo pipefail

EXE=${1:?usage: wine_desktop.sh <lab8.exe> full|brief <lab8_taskbar_probe.exe>}
MODE=${2:-full}
PROBE=${3:?usage: wine_desktop.sh <lab8.exe> full|brief <lab8_taskbar_probe.exe>}
UNCARRIED=${4:-}
BOX_PROBE=${5:-}
TITLE="Лабораторная работа (сдвигающий регистр)"
APPLICATION_TITLE="Лабораторная работа"
SURFACE_W=792 # client area 792 x 546 plus the 20 px menu bar
SURFACE_H=566
MENU_BAR=20
# The designed frame's top-left, and where Wine's own frame metrics (3 px
# border, 19 px caption) put the client inside it.
FRAME_X=327 FRAME_Y=174
CLIENT_X=$((FRAME_X + 3)) CLIENT_Y=$((FRAME_Y + 22))

for tool in Xvfb openbox wine wineserver xprop xwininfo xdotool wmctrl import setxkbmap timeout; do
  command -v "$tool" >/dev/null || {
    echo "FAIL: $tool is missing (scripts/setup.sh installs it)"
    exit 1
  }
done
files=("$EXE" "$PROBE")
[ "$MODE" = brief ] || files+=("$UNCARRIED" "$BOX_PROBE")
for file in "${files[@]}"; do
  [ -f "$file" ] || {
    echo "FAIL: no program at $file"
    exit 1
  }
done

. "$(dirname "$0")/../desktop/session.sh"
. "$(dirname "$0")/../desktop/lab_window.sh"

# --- the desktop and the prefix ----------------------------------------------

start_x 1600 1200 || exit 1
export LC_ALL=C.UTF-8
export HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache
start_openbox || exit 1
start_wine "$WORK/prefix"

# --- the program -------------------------------------------------------------

start_lab() { start_lab_window 20 wine "$EXE"; }

# Given a Unix path, wine starts the program through its start.exe, which
# waits for it and passes its exit status on; the window's _NET_WM_PID is
# the program's own process, no child of this one.  The desktop is ours:
# the program's class (its file name) finds its window.
# The program's X windows are its captioned window and the application
# window of no size that holds the taskbar entry; WIN is the captioned one.
find_window() {
  local id
  WIN=
  for id in $(x xdotool search --onlyvisible --classname "$(basename "$EXE")" 2>/dev/null); do
    [ "$(x xprop -id "$id" -notype _NET_WM_NAME)" = "_NET_WM_NAME = \"$TITLE\"" ] && WIN=$id
  done
  [ -n "$WIN" ]
}
framed() { x xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q '= [1-9]'; }

client_at() {
  local g
  read -ra g <<<"$(client_geometry)"
  [ "${g[0]}" = "$1" ] && [ "${g[1]}" = "$2" ]
}

framed_at_design_place() {
  no_state FULLSCREEN && framed && client_at "$CLIENT_X" "$CLIENT_Y" &&
    size_is "$SURFACE_W" "$SURFACE_H"
}

# The program's icon, not Wine's default: its dark green field is there.
has_program_icon() { # has_program_icon [window]
  x xprop -id "${1:-$WIN}" -notype -f _NET_WM_ICON 32x ' $0+' _NET_WM_ICON | grep -q '0xff008000'
}

# Only the program's own window on the desktop: no message box, no crash
# dialog beside it.
client_count() {
  x xprop -root -notype -f _NET_CLIENT_LIST 32x ' $0+' _NET_CLIENT_LIST |
    sed -e 's/^_NET_CLIENT_LIST *//' | tr ',' '\n' | grep -c 0x
}
# The window that holds the taskbar entry: the captioned window's owner.
application_window() {
  x xprop -id "$WIN" -notype -f WM_TRANSIENT_FOR 32x ' $0' WM_TRANSIENT_FOR |
    sed -n 's/^WM_TRANSIENT_FOR *//p'
}
# On X too the taskbar entry is the application window's, titled with the
# application's title; the captioned window has none.
taskbar_entry_is_application_window() {
  local owner
  owner=$(application_window)
  [ -n "$owner" ] && prop _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR &&
    ! x xprop -id "$owner" _NET_WM_STATE | grep -q SKIP_TASKBAR &&
    [ "$(x xprop -id "$owner" -notype _NET_WM_NAME)" = "_NET_WM_NAME = \"$APPLICATION_TITLE\"" ]
}
# The captioned window and its application window are all there is.
only_window() {
  [ "$(client_count)" = 2 ] && x xprop -root _NET_CLIENT_LIST | grep -q "$(printf '0x%x' "$WIN")" &&
    x xprop -root _NET_CLIENT_LIST | grep -q "$(application_window)"
}
no_window() { [ "$(client_count)" = 0 ]; }

# --- the taskbar, as Windows sees it ----------------------------------------

# The program's top-level windows: "button <text>" for the one with the
# taskbar button, "owned <text> | <owner's text>" for those without, each
# text followed by " (minimised)" when minimised; sorted.
taskbar() { x wine "$PROBE" "$(basename "$EXE")" 2>/dev/null | sort; }
taskbar_command() { x wine "$PROBE" "$(basename "$EXE")" "$1" >/dev/null 2>&1; }
TASKBAR_EXPECTED=
taskbar_is_expected() { [ "$(taskbar)" = "$TASKBAR_EXPECTED" ]; }
taskbar_becomes() { # taskbar_becomes <suffix after each text, "" or " (minimised)">
  TASKBAR_EXPECTED="button $APPLICATION_TITLE$1
owned $TITLE$1 | $APPLICATION_TITLE"
  wait_for 5 taskbar_is_expected || {
    echo "     taskbar: $(taskbar | tr '\n' ';'), expected: $(tr '\n' ';' <<<"$TASKBAR_EXPECTED")"
    return 1
  }
}

# --- pixels (the same probes as the Linux desktop suite) ---------------------

# The sheet's heading as raw pixels, to tell the faces of two sessions apart.
save_heading() { x import -window "$WIN" -crop 380x50+200+20 +repage -depth 8 "rgb:$WORK/heading-$1"; }

# --- the 32-bit program: starts, works, ends ---------------------------------

if [ "$MODE" = brief ]; then
  echo "# $(basename "$(dirname "$EXE")") program under Wine (display $DISPLAY)"
  if start_lab; then
    check "_NET_WM_NAME is the window's caption" [ "$(prop _NET_WM_NAME)" = "$TITLE" ]
    check "one taskbar button, \"$APPLICATION_TITLE\", owning the captioned window" \
      taskbar_becomes ""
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
start_lab_or_end
check_caption
check "one taskbar button, \"$APPLICATION_TITLE\", owning the captioned window" \
  taskbar_becomes ""
check "the window shows the program's own icon" has_program_icon
check "on X the taskbar entry is the application window's, not the captioned one's" \
  taskbar_entry_is_application_window
check "  ... which has the program's own icon too" has_program_icon "$(application_window)"
check "the Windows frame is at $FRAME_X,$FRAME_Y (client at $CLIENT_X,$CLIENT_Y)" \
  client_at $CLIENT_X $CLIENT_Y
check "the client is $SURFACE_W x $SURFACE_H" size_is $SURFACE_W $SURFACE_H
check "WM_NORMAL_HINTS min = max = the window's size" size_hints_fix $SURFACE_W $SURFACE_H
check "_NET_WM_ALLOWED_ACTIONS has no maximise and no resize" \
  no_action '_NET_WM_ACTION_(MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE)'
check "_NET_WM_ALLOWED_ACTIONS has close, move and minimise" has_actions CLOSE MOVE MINIMIZE
check "the program's window and its application window are alone on the desktop" only_window
save_heading liberation

check_resize_and_maximise_refused client_at $CLIENT_X $CLIENT_Y

# Under Wine the window manager's full screen is otherwise accepted: it
# takes the frame away and puts the client at the screen's corner.
x wmctrl -i -r "$WIN" -b add,fullscreen
sleep 1
check "a full-screen request is declined: framed, at its place, its size" \
  wait_for 3 framed_at_design_place

check_register_steps
check_keyboard_steps

x wmctrl -i -c "$WIN"
check "the close box (WM_DELETE_WINDOW) ends the program with 0" lab_exits_zero_within 5
check "  ... and leaves no window behind" wait_for 3 no_window
stop_lab

echo "# minimise and restore, by the window and by the taskbar button"
if start_lab; then
  click_button D
  click_button C
  levels_become "110 10000000" >/dev/null
  x xdotool windowminimize "$WIN"
  check "the window manager's minimise makes the window iconic" wait_for 5 window_state_is 3
  check "  ... and minimises the taskbar button's window with it" taskbar_becomes " (minimised)"
  taskbar_command restore
  check "a click on the minimised taskbar button restores the window" wait_for 5 window_state_is 1
  check "  ... both windows restored" taskbar_becomes ""
  check "  ... framed at its place, its size" wait_for 3 framed_at_design_place
  check "  ... its levels kept" levels_become "110 10000000"
  taskbar_command minimize
  check "a click on the active taskbar button minimises the window" wait_for 5 window_state_is 3
  check "  ... both windows minimised" taskbar_becomes " (minimised)"
  x wmctrl -i -a "$WIN"
  check "the window manager's activation restores the window" wait_for 5 window_state_is 1
  check "  ... both windows restored" taskbar_becomes ""
  check "  ... framed at its place, its size" wait_for 3 framed_at_design_place
  check "  ... its levels kept" levels_become "110 10000000"
  taskbar_command close
  check "\"Закрыть окно\" on the taskbar button ends the program with 0" lab_exits_zero_within 5
  check "  ... and leaves no window behind" wait_for 3 no_window
else
  check "the window appears again" false
fi
stop_lab

echo "# the menu"
if start_lab; then
  click_button D
  click_button C
  levels_become "110 10000000" >/dev/null
  click_menu_exit 0.3
  check "\"Файл\" -> \"Выход\" ends the program with 0" lab_exits_zero_within 5
else
  check "the window appears again" false
fi
stop_lab

# Windows sends a window the release of a press begun on it only while the
# window holds the mouse capture; let go outside, the release is elsewhere's.
# Client x 850 lies right of the frame; x 20, y 200 is bare form.
drag_out_from() { # drag_out_from <client x> <client y>: pressed there, let go outside
  local y=$(($2 + MENU_BAR))
  x xdotool mousemove --window "$WIN" "$1" "$y" mousedown 1 mousemove --window "$WIN" 400 "$y" \
    mousemove --window "$WIN" 850 "$y" mouseup 1
}
echo "# a press let go outside the window"
if start_lab; then
  drag_out_from 68 $((BUTTON_TOP[C] + 12))
  # Pressed on bare form, dragged onto C and let go there: no click of C's.
  x xdotool mousemove --window "$WIN" 20 $((200 + MENU_BAR)) mousedown 1 \
    mousemove --window "$WIN" 68 $((BUTTON_TOP[C] + 12 + MENU_BAR)) mouseup 1
  click_button D
  check "after C was let go outside, a press elsewhere let go on C clicks nothing" \
    levels_become "100 00000000"
  drag_out_from 20 200
  click_button R
  check "after a press on bare form was let go outside, a click on R is R's" \
    levels_become "101 00000000"
  drag_out_from 68 $((BUTTON_TOP[R] + 12))
  click_button R
  check "after R was let go outside, R clicks again at once" levels_become "100 00000000"
  x wmctrl -i -c "$WIN"
  check "  ... and the close box still ends it with 0" lab_exits_zero_within 5
else
  check "the window appears again" false
fi
stop_lab

# SDL names a letter key by its Windows virtual key, Latin whatever the
# layout (under Wine with a Russian layout it drops the key); the menu takes
# the letter the layout types.
echo "# the menu from the keyboard"
menu_keys_end_it() { # menu_keys_end_it <xdotool key arguments...>
  start_lab || return 1
  x xdotool key --delay 50 "$@"
  lab_exits_zero_within 5
}
check "Alt+F, Enter: \"Выход\" ends the program with 0" menu_keys_end_it alt+f Return
stop_lab
x setxkbmap ru
check "on a Russian layout, Alt+Ф, Enter: the same" menu_keys_end_it alt+Cyrillic_ef Return
stop_lab
check "  ... F10, Ф, Enter: the same" menu_keys_end_it F10 Cyrillic_ef Return
stop_lab
if start_lab; then
  # Enter then is the focused D's click, not the menu's "Выход".
  x xdotool key --delay 50 alt+Cyrillic_a Return Escape
  check "  ... Alt with another letter opens nothing: Enter clicks the focused D" \
    levels_become "100 00000000"
  click_button D
  check "  ... and a click then still clicks" levels_become "000 00000000"
  x wmctrl -i -c "$WIN"
  check "  ... and the close box still ends it with 0" lab_exits_zero_within 5
else
  check "the window appears again" false
fi
stop_lab
x setxkbmap us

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
end_wine
export FONTCONFIG_FILE=$WORK/fonts/fonts.conf
start_wine "$WORK/prefix-dejavu"
if start_lab; then
  check "the window comes up with every level a blue 0" levels_become "000 00000000"
  save_heading dejavu
  check "  ... its texts in the faces it carries, as with Liberation's" \
    cmp -s "$WORK/heading-liberation" "$WORK/heading-dejavu"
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

echo "# without any font"
cat >"$WORK/fonts/none.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$WORK/fonts/cache-none</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
end_wine
export FONTCONFIG_FILE=$WORK/fonts/none.conf
start_wine "$WORK/prefix-none"
# A build that carries no faces: a GUI program has no console, so the
# sentence comes in a message box; OK ends the program with status 1.
wine "$UNCARRIED" >/dev/null 2>"$WORK/uncarried.err" &
LAB_PID=$!
session_child "$LAB_PID"
SENTENCE='no font to draw the texts with: Windows has no TrueType face for "Arial"'
shown=$(timeout 30 wine "$BOX_PROBE" lab8 2>/dev/null | tr -d '\r')
check "no font at all (a build that carries none): a message box says so" \
  [ "$shown" = "$SENTENCE" ]
ended_with_one() {
  wait_for 10 lab_ended || return 1
  wait "$LAB_PID"
  local status=$?
  session_forget "$LAB_PID"
  LAB_PID=
  [ "$status" -eq 1 ]
}
check "  ... and its OK ends the program with status 1" ended_with_one
said_on_stderr() {
  local said
  said=$(tr -d '\r' <"$WORK/uncarried.err")
  [ "$said" = "lab8: $SENTENCE" ] || { echo "     stderr: $said"; return 1; }
}
check "  ... the same sentence on the standard error, in one line" said_on_stderr
stop_lab
if start_lab; then
  check "the program itself draws with the faces it carries: every level a blue 0" \
    levels_become "000 00000000"
  save_heading none
  check "  ... the heading as with Liberation's" cmp -s "$WORK/heading-liberation" "$WORK/heading-none"
  x wmctrl -i -c "$WIN"
  check "  ... and the close box ends it with 0" lab_exits_zero_within 5
else
  check "the window appears without any font" false
fi
stop_lab

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
