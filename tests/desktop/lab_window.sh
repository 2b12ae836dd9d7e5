# shellcheck shell=bash
# Sourced, after session.sh, by the suites that work the real program's
# window only from outside: its properties and geometry as the X server has
# them, the levels it shows read back from its pixels, clicks given the way
# a user gives them, and the program started, waited for and ended.
# The suite sets MENU_BAR (the menu bar's height in design pixels above the
# client area) and defines find_window (sets WIN) and framed; SCALE, a whole
# number, is the program's scale (1 unless the suite sets another).

WIN=
LAB_PID=
SCALE=1

# Starts <command...> as the program, its output in $WORK/lab8.log, and
# waits until its window is found (up to <seconds>), mapped, framed by the
# window manager and first painted.
start_lab_window() { # start_lab_window <seconds> <command...>
  local find_seconds=$1
  shift
  "$@" >"$WORK/lab8.log" 2>&1 &
  LAB_PID=$!
  session_child "$LAB_PID"
  WIN=
  wait_for "$find_seconds" find_window || { echo "no window"; return 1; }
  wait_for 10 window_state_is 1 || { echo "not mapped: $(prop_values WM_STATE 1)"; return 1; }
  wait_for 10 framed || return 1
  wait_for 10 painted
}

# The program's window up, or the suite ends here: nothing else can be asked.
start_lab_or_end() {
  start_lab && return 0
  echo "FAIL the window appears (log: $(cat "$WORK/lab8.log"))"
  exit 1
}

painted() { [ "$(level_at_indicator 1)" = 0 ]; }
lab_ended() { ended "$LAB_PID"; }

# Waits up to <seconds> for the program to end; true if it ended with 0.
lab_exits_zero_within() {
  wait_for "$1" lab_ended || return 1
  wait "$LAB_PID"
  local status=$?
  session_forget "$LAB_PID"
  LAB_PID=
  [ "$status" -eq 0 ]
}

stop_lab() {
  [ -z "$LAB_PID" ] || end_child "$LAB_PID"
  LAB_PID=
}

# --- properties and geometry -----------------------------------------------------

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

size_hints_fix() { # size_hints_fix <w> <h>: the window manager may not resize it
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

# --- pixels ----------------------------------------------------------------------

# Counts red and blue ink in a box of the window (design coordinates of the
# client area, scaled like the program scales them) and names the level:
# 1 for red ink only, 0 for blue ink only, ? otherwise.
level_in_box() { # level_in_box <left> <top> <width> <height>
  local left=$(($1 * SCALE)) top=$((($2 + MENU_BAR) * SCALE))
  local width=$(($3 * SCALE)) height=$(($4 * SCALE))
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

# The dotted focus rectangle on button D, C or R: its top-left dot, 3 px
# inside the button's corner, is black.
focus_cue_on() { # focus_cue_on <D|C|R>
  local left=$((59 * SCALE)) top=$(((BUTTON_TOP[$1] + 3 + MENU_BAR) * SCALE))
  x import -window "$WIN" -crop "1x1+${left}+${top}" +repage -depth 8 txt:- 2>/dev/null |
    grep -q '#000000'
}
no_focus_cue() { ! focus_cue_on D && ! focus_cue_on C && ! focus_cue_on R; }

# --- the mouse -------------------------------------------------------------------

# A left click at client coordinates (design pixels), given the way a user
# gives it: the pointer moves to the middle of that pixel at SCALE and the
# button goes down and up.
click_client() { # click_client <x> <y>
  local wx=$(((2 * $1 + 1) * SCALE / 2)) wy=$(((2 * ($2 + MENU_BAR) + 1) * SCALE / 2))
  x xdotool mousemove --window "$WIN" "$wx" "$wy" click 1
}
click_button() { click_client 68 $((BUTTON_TOP[$1] + 12)); }

# "Файл" -> "Выход" with the mouse, the menu given <seconds> to open.
click_menu_exit() { # click_menu_exit <seconds>
  x xdotool mousemove --window "$WIN" 18 10 click 1
  sleep "$1"
  x xdotool mousemove --window "$WIN" 40 30 click 1
}

# --- checks both desktops ask of the window ------------------------------------

check_caption() {
  check "_NET_WM_NAME is the window's caption" [ "$(prop _NET_WM_NAME)" = "$TITLE" ]
  check "WM_NAME decodes to the same caption" [ "$(prop WM_NAME)" = "$TITLE" ]
}

# Resize and maximise requests leave the window as it was; <place check...>
# tells that it is still at its place.
check_resize_and_maximise_refused() { # check_resize_and_maximise_refused <place check...>
  x xdotool windowsize "$WIN" 1000 700
  sleep 0.5
  check "a resize request leaves the size" size_is "$SURFACE_W" "$SURFACE_H"

  x wmctrl -i -r "$WIN" -b add,maximized_vert,maximized_horz
  sleep 0.5
  check "a maximise request leaves the size" size_is "$SURFACE_W" "$SURFACE_H"
  check "a maximise request leaves the place" "$@"
  check "a maximise request sets no maximised state" wait_for 1 no_state MAXIMIZED
}

# The register worked with the mouse from its start: the buttons each step
# clicks, what it shows, and the levels then on screen (D C R, Q1..Q8).
REGISTER_STEPS=(
  "|at start every level shows a blue 0|000 00000000"
  "D|clicking D shows D at 1|100 00000000"
  "C|clicking C shifts D's 1 into Q1|110 10000000"
  "C C|another rising edge of C moves it to Q2, Q1 takes D|110 11000000"
  "R|clicking R clears every stage|111 00000000"
  "R C C D C C|after R goes back, the register shifts again|010 01000000"
)
# After check_register_steps: the keyboard alone, real keys to the window.
# The mouse never moved the focus from D nor showed it; Tab takes it to C,
# where Space clicks as the mouse does (C falls, then rises: one shift).
check_keyboard_steps() {
  check "the mouse's clicks showed no focus rectangle" no_focus_cue
  x xdotool key Tab space
  check "Tab, Space: C clicked from the keyboard, C falls" levels_become "000 01000000"
  check "  ... and C shows the dotted focus rectangle" focus_cue_on C
  x xdotool key space
  check "Space again: C rises, one shift" levels_become "010 00100000"
}

check_register_steps() {
  local step buttons name expected button
  for step in "${REGISTER_STEPS[@]}"; do
    IFS='|' read -r buttons name expected <<<"$step"
    for button in $buttons; do click_button "$button"; done
    check "$name" levels_become "$expected"
  done
}
