#!/usr/bin/env bash
# A screen reader's view of the Windows program under Wine: the MSAA client
# (tests/windows/msaa_client.cpp) in the same prefix and wineserver reads
# the window's accessible tree, does the worksheet's rows through
# accDoDefaultAction, checks Q1..Q8 after each, and ends the program
# through "Выход"; the screen's pixels are checked once against the tree.
# Before that a UI Automation client walks the window's UIA tree (names,
# control types, help texts, navigation: what Wine 8's client side can
# ask; it prints the tree), does the rows through MSAA and reads Q1..Q8
# from the UIA names after each.  Before any client asked, the program has
# loaded none of the accessibility libraries, nor COM.
#   wine_accessibility.sh <lab8.exe> <lab8_msaa_client.exe>
set -uo pipefail

EXE=${1:?usage: wine_accessibility.sh <lab8.exe> <lab8_msaa_client.exe>}
CLIENT=${2:?usage: wine_accessibility.sh <lab8.exe> <lab8_msaa_client.exe>}
for tool in Xvfb openbox wine wineserver xdotool xprop import timeout x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || {
    echo "FAIL: $tool is missing (scripts/setup.sh installs it)"
    exit 1
  }
done
for file in "$EXE" "$CLIENT"; do
  [ -f "$file" ] || {
    echo "FAIL: no program at $file"
    exit 1
  }
done

. "$(dirname "$0")/../desktop/session.sh"
. "$(dirname "$0")/../desktop/lab_window.sh"

start_x 1600 1200 || exit 1
export LC_ALL=C.UTF-8
export HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache
start_openbox || exit 1
start_wine "$WORK/prefix"

TITLE="Лабораторная работа (сдвигающий регистр)"
MENU_BAR=20 # the surface: 792 x 546 client plus the menu bar
find_window() {
  local id
  WIN=
  for id in $(x xdotool search --onlyvisible --classname "$(basename "$EXE")" 2>/dev/null); do
    [ "$(x xprop -id "$id" -notype _NET_WM_NAME)" = "_NET_WM_NAME = \"$TITLE\"" ] && WIN=$id
  done
  [ -n "$WIN" ]
}
framed() { x xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q "= [1-9]"; }
# The client's own lines, indented; its status is the check's.
# A client that has not ended in <seconds> (60 unless given) failed: a
# window that stops answering hangs it.
client() { # client <mode> [seconds]
  run_client "${2:-60}" "$1"
}
run_client() { # run_client <seconds> <client's arguments...>
  local status seconds=$1
  shift
  timeout "$seconds" wine "$CLIENT" "$@" >"$WORK/client.log" 2>/dev/null
  status=$?
  sed 's/^/     /' "$WORK/client.log"
  return "$status"
}
# What the program loads only when asked: the accessibility libraries, and
# those of COM and winmm that it does not import at load (a client's first
# requests start COM; winmm it never needs).
ON_DEMAND=(oleacc.dll uiautomationcore.dll)
IMPORTED=$(x86_64-w64-mingw32-objdump -p "$EXE" | awk '/DLL Name:/ {print tolower($3)}')
for dll in ole32.dll oleaut32.dll winmm.dll; do
  grep -qx "$dll" <<<"$IMPORTED" || ON_DEMAND+=("$dll")
done
none_loaded() { run_client 60 loaded "${ON_DEMAND[@]}"; }

both_loaded() {
  run_client 60 loaded oleacc.dll uiautomationcore.dll
  grep -q "oleacc.dll loaded, uiautomationcore.dll loaded" "$WORK/client.log"
}

echo "# $(basename "$(dirname "$EXE")") program, MSAA and UIA clients (display $DISPLAY)"
if start_lab_window 20 wine "$EXE"; then
  check "started without a client: none of ${ON_DEMAND[*]} loaded" none_loaded
  check "the UIA tree as MSAA's, the 19 rows' stages told by the UIA names" client uia 180
  check "the MSAA tree, and the worksheet's 19 rows done through accDoDefaultAction" client rows
  check "  ... whose first requests loaded oleacc.dll and uiautomationcore.dll" both_loaded
  check "the screen shows what the tree told after the last row" levels_become "111 00000000"
  check "\"Выход\" through accDoDefaultAction" client exit
  check "  ... ends the program with 0" lab_exits_zero_within 10
else
  check "the window appears (log: $(cat "$WORK/lab8.log"))" false
fi
stop_lab
echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
