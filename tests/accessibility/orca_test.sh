#!/usr/bin/env bash
# The whole lab by keyboard alone, with Orca, the screen reader a blind
# student uses: a private Xvfb with openbox, a throwaway HOME, a session
# bus per case, Orca with no speech synthesiser (its debug log has every
# "SPEECH OUTPUT" line, which is what this suite listens to) and only real
# key events (xdotool): no mouse, no AT-SPI actions.
#   lab:   the title and D at start; Tab round D, C, R and "Файл"; where
#          am I; Space on D and on C and the levels heard; the worksheet's
#          rows by flat review; a second instance; Orca restarted; the
#          nineteen rows by keyboard, Q1..Q8 heard after each as the
#          register's rules give them; F10, Down, Enter ends it with 0.
#   later: accessibility and Orca switched on after the program started;
#          Orca's mouse review (the pointer only moves) finds the button.
# Usage: orca_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: orca_test.sh <build-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
LAB8=$BUILD/lab8
PYTHON=/usr/bin/python3 # Debian's, which has Orca's modules and pyatspi
ORCA_START_SECONDS=90   # Orca needs up to a minute on a loaded machine

# Inside a private session bus: one case (see the end of the file).
if [ "${1:-}" = --inside ]; then
  shift
  CASE=$1 LAB8=$2 WORK=$3
  . "$ROOT/tests/desktop/check.sh"
  . "$ROOT/tests/desktop/processes.sh"
  set_switch() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
      "variant:boolean:$1" >/dev/null
  }

  # --- Orca and what it said -------------------------------------------------
  ORCA_PID='' ORCA_LOG='' ORCAS=0 MARK=0
  # Everything Orca said, one utterance a line.
  spoken_all() { sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *[[{].*/\1/p" "$ORCA_LOG" 2>/dev/null; }
  # What it said since the last mark.
  spoken() { spoken_all | tail -n +$((MARK + 1)); }
  mark() { MARK=$(spoken_all | wc -l); }
  heard() { spoken | grep -qE -- "$1"; }
  # hear <what> <ERE>: Orca says it within 10 s of the mark.
  hear() { check "$1" wait_for 10 heard "$2"; }
  # press <keys> <what> <ERE>: real keys, and what Orca must say to them.
  press() {
    mark
    x xdotool key "$1"
    hear "$2" "$3"
  }
  start_orca() {
    ORCAS=$((ORCAS + 1))
    ORCA_LOG=$WORK/orca-$CASE-$ORCAS.log
    MARK=0
    "$PYTHON" "$HERE/orca_debug_log.py" "$ORCA_LOG" -u "$WORK/orca-prefs" \
      >"$WORK/orca-$CASE-$ORCAS.out" 2>&1 &
    ORCA_PID=$!
    wait_for "$ORCA_START_SECONDS" heard "^Screen reader on\.$" || {
      echo "FAIL Orca did not start (see $ORCA_LOG)"
      return 1
    }
  }
  # Ended as "orca --replace" ends the one running (Orca 43 answers
  # SIGTERM only once its loop runs Python again).
  stop_orca() {
    {
      kill -KILL "$ORCA_PID"
      wait "$ORCA_PID"
    } 2>/dev/null
  }

  # --- the program ------------------------------------------------------------
  start_lab() { # start_lab: its pid in LAB_PID
    "$LAB8" >>"$WORK/lab8-$CASE.log" 2>&1 &
    LAB_PID=$!
  }
  # exits_zero <pid> <what>: ends within 5 s with status 0.
  exits_zero() {
    local status
    wait_for 5 ended "$1" || {
      kill -KILL "$1" 2>/dev/null
      wait "$1" 2>/dev/null
      return 1
    }
    wait "$1"
    status=$?
    [ "$status" -eq 0 ] || echo "     exit status $status"
    [ "$status" -eq 0 ]
  }
  # The sheet's table, one row a line: D, C, R and the stages, as digits.
  worksheet() {
    grep -oE '\{[01], [01], [01], "[01]{8}"\}' "$ROOT/sheet/worksheet_rows.h" | sed 's/[^01]//g'
  }
  TITLE="Лабораторная работа \(сдвигающий регистр\) frame"
  # The stages as the inputs' descriptions read them: "Q1–Q8: 1 0 0 0 0 0 0 0".
  stages() { echo "Q1–Q8: $(echo "$1" | sed 's/./& /g; s/ $//')"; }
  # The focus among D, C, R (0, 1, 2) and the levels set, as this suite
  # moved them; the program is asked only through Orca.
  FOCUS=0
  LEVEL=(0 0 0)
  NAMES=(D C R)
  focus_on() { # focus_on <0|1|2>: Tab there (past "Файл"), hearing each stop
    local to=$1
    while [ "$FOCUS" != "$to" ]; do
      if [ "$FOCUS" = 2 ]; then
        press Tab "Tab from R: \"Файл\"" "^Файл menu"
        FOCUS=0
      else
        FOCUS=$((FOCUS + 1))
      fi
      local n=${NAMES[FOCUS]}
      press Tab "Tab: $n ${LEVEL[FOCUS]}, a toggle button" "^$n ${LEVEL[FOCUS]} toggle button"
    done
  }
  toggle() { # toggle <0|1|2>: Space on it, hearing its new level
    focus_on "$1"
    LEVEL[$1]=$((1 - LEVEL[$1]))
    local n=${NAMES[$1]} state=pressed
    [ "${LEVEL[$1]}" = 1 ] || state="not pressed"
    press space "Space on $n: \"$state\", \"$n ${LEVEL[$1]}\"" "^$state$"
    hear "  ... and its name with the new level" "^$n ${LEVEL[$1]}$"
  }

  case $CASE in
    lab)
      set_switch true
      start_orca || exit 1
      start_lab
      hear "at start: the window's title" "^$TITLE\.$"
      hear "at start: the focused D, its level and the stages" \
        "^D 0 toggle button not pressed\.$"
      hear "  ... its description leads with Q1..Q8" "^$(stages 00000000)\. Вход данных D\.$"
      press Tab "Tab: C 0, a toggle button" "^C 0 toggle button not pressed\.$"
      press Tab "Tab: R 0, a toggle button" "^R 0 toggle button not pressed\.$"
      press Tab "Tab: the menu's \"Файл\"" "^Файл menu"
      press Tab "Tab: round to D" "^D 0 toggle button"
      press shift+Tab "Shift+Tab: back to \"Файл\"" "^Файл menu"
      press Tab "Tab: D again" "^D 0 toggle button"
      press KP_Enter "where am I: D, not pressed, the stages" \
        "^D 0 toggle button not pressed $(stages 00000000)"
      press KP_Up "flat review's current line: D's" "D 0"
      toggle 0
      toggle 1
      hear "clocking C: the new stages, Q1 now 1" "^$(stages 10000000)\. Вход синхронизации C"
      press KP_Enter "where am I on C: pressed, Q1 1" \
        "^C 1 toggle button pressed $(stages 10000000)"
      # Back to zeros for the worksheet: R clears the stages, C and D let up.
      toggle 2
      hear "R set: every stage cleared" "^$(stages 00000000)\. Вход сброса R"
      toggle 2
      toggle 1
      toggle 0

      # The worksheet by flat review: the top, then line after line; every
      # row's D, C, R end the line it is read on, in the table's order.
      press Insert+KP_Home "flat review from the top: the menu bar" "^Файл$"
      rows_read=() header_seen=0
      for ((line = 0; line < 60 && ${#rows_read[@]} < 19; line++)); do
        mark
        x xdotool key KP_Page_Up
        wait_for 10 heard . || break
        said=$(spoken | head -1)
        if [ "$header_seen" = 1 ] && [[ $said =~ ([01])\ ([01])\ ([01])$ ]]; then
          rows_read+=("${BASH_REMATCH[1]}${BASH_REMATCH[2]}${BASH_REMATCH[3]}")
          [ ${#rows_read[@]} = 1 ] && echo "     flat review, row 1's line: '$said'"
        fi
        [ "$said" = "D C R Q1 Q2 Q3 Q4 Q5 Q6 Q7 Q8" ] && header_seen=1
      done
      check "flat review reads the header, then the 19 rows' D C R in order" \
        [ "${rows_read[*]:-}" = "$(worksheet | cut -c1-3 | tr '\n' ' ' | sed 's/ $//')" ]
      echo "     read: ${rows_read[*]:-}"

      # A second instance takes the focus and is heard; closed, the first
      # is heard again.  (Out of flat review first: Orca takes a window's
      # deactivation just after a key it consumed for its own.)
      focus_on 1
      FIRST=$LAB_PID
      mark
      start_lab
      hear "a second window: its title" "^$TITLE\.$"
      hear "  ... and its D" "^D 0 toggle button not pressed\.$"
      press space "Space in the second: its D 1" "^D 1$"
      press F10 "F10 in the second: \"Файл\"" "^Файл menu"
      press Down "Down: \"Выход\"" "^Выход\.?$"
      press Return "Enter: the first window is heard again" "^$TITLE\.$"
      check "  ... the second ended with status 0" exits_zero "$LAB_PID"
      hear "  ... with its own focus, C 0" "^C 0 toggle button not pressed\.$"
      LAB_PID=$FIRST

      # Orca restarted: the new one hears the keys and the focus.
      stop_orca
      start_orca || exit 1
      press KP_Enter "Orca restarted: where am I answers, C" "^C 0 toggle button not pressed"

      # The nineteen rows by keyboard; after each, where am I tells the
      # stages the register's rules give.
      row=0
      while read -r d c r expected; do
        row=$((row + 1))
        want=("$d" "$c" "$r")
        for i in 0 1 2; do
          [ "${LEVEL[i]}" = "${want[i]}" ] || toggle "$i" > >(grep -v '^ok')
        done
        press KP_Enter "row $row: D C R = $d $c $r, Q1..Q8 heard as $expected" \
          "^${NAMES[FOCUS]} ${LEVEL[FOCUS]} toggle button (not )?pressed $(stages "$expected")\."
        [ "$row" = 16 ] && echo "     row 16, where am I: '$(spoken | head -1)'"
      done < <(worksheet | sed 's/^\(.\)\(.\)\(.\)/\1 \2 \3 /')

      press F10 "F10: \"Файл\"" "^Файл menu"
      press Down "Down: \"Выход\"" "^Выход\.?$"
      x xdotool key Return
      check "Enter on \"Выход\" ends the program with status 0" exits_zero "$LAB_PID"
      stop_orca
      ;;
    later)
      set_switch false
      start_lab
      mapped() { x xdotool search --onlyvisible --pid "$LAB_PID" >/dev/null 2>&1; }
      wait_for 10 mapped || { echo "FAIL later: no window"; exit 1; }
      set_switch true
      start_orca || exit 1
      hear "switched on later: the window's title" "^$TITLE\.$"
      hear "  ... and the focused D" "^D 0 toggle button not pressed\.$"
      press Tab "  ... Tab: C" "^C 0 toggle button"
      # Mouse review finds the application under the pointer through the
      # window's client leader and its pid.
      mark
      x xdotool mousemove --window "$(x xdotool search --onlyvisible --pid "$LAB_PID" | head -1)" \
        68 $((20 + 245 + 12))
      hear "  ... mouse review over R: R 0" "^R 0 toggle button not pressed\.$"
      press F10 "  ... F10: \"Файл\"" "^Файл menu"
      press Down "  ... Down: \"Выход\"" "^Выход\.?$"
      x xdotool key Return
      check "  ... Enter ends the program with status 0" exits_zero "$LAB_PID"
      stop_orca
      ;;
  esac
  # What Orca logged, kept where LAB8_KEEP_LOGS says (for a failure's cause).
  [ -z "${LAB8_KEEP_LOGS:-}" ] || cp "$WORK"/orca-"$CASE"-*.log "$LAB8_KEEP_LOGS"/
  [ "$FAILURES" -eq 0 ]
  exit
fi

. "$ROOT/tests/require_tools.sh"
require_tools Xvfb openbox xdotool dbus-run-session dbus-send timeout "$PYTHON" orca
require_programs "$LAB8"
. "$ROOT/tests/desktop/session.sh"

# A fresh X display: a launcher killed earlier may have left its address
# on a reused one's root window.
start_x 1600 1200 || exit 1
private_accessibility_home
mkdir -p "$WORK/orca-prefs"
# Orca's settings: speech through a server that does not exist (nothing is
# sounded and no speech daemon starts; Orca still logs what it would say).
cat >"$WORK/orca-prefs/user-settings.conf" <<'EOF'
{"general": {"speechServerFactory": "lab8_no_speech_server", "enableSpeech": true,
             "enableMouseReview": true,
             "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
 "keybindings": {}, "pronunciations": {},
 "profiles": {"default": {"profile": ["Default", "default"]}}}
EOF
start_openbox || exit 1

for case in lab later; do
  echo "--- $case"
  check "$case" timeout 240 dbus-run-session -- bash "$0" --inside "$case" "$LAB8" "$WORK"
done

[ "$FAILURES" -eq 0 ]
