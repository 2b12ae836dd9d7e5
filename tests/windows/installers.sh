#!/usr/bin/env bash
# The Windows installers as a school's administrator deploys them, under
# Wine on a private Xvfb with openbox: `msiexec /i ... /qn` installs per
# machine into Program Files with the two Start-menu shortcuts and the
# Add/Remove Programs entry; the program started from its shortcut opens
# its window and works; a higher version replaces the installed one; `msiexec
# /x ... /qn` leaves nothing behind.  A 32-bit machine (a win32 prefix)
# refuses the x64 package and takes the x86 one.
#   installers.sh <source-dir> <x86_64.msi> <x86_64 stage> <i686.msi> <i686 stage> <upgrade.msi>
# The stages are the folders the packages were made from (scripts/windows.sh);
# <upgrade.msi> is the x86_64 package of a higher version.
set -uo pipefail
ROOT=${1:?usage: installers.sh <source-dir> <x86_64.msi> <stage> <i686.msi> <stage> <upgrade.msi>}
MSI64=$2 STAGE64=$3 MSI32=$4 STAGE32=$5 UPGRADE=$6
TITLE="Лабораторная работа (сдвигающий регистр)"
MENU_BAR=20
PROGRAM_LINK="Лабораторная работа № 8 — сдвигающий регистр.lnk"
NOTES_LINK="Лабораторная работа № 8 — заметки для преподавателя.lnk"
INSTALLED_FILES="LICENSE-fonts.txt lab8.exe teacher.html"

for tool in Xvfb openbox wine wineserver msiinfo xprop xdotool wmctrl import; do
  command -v "$tool" >/dev/null || {
    echo "FAIL: $tool is missing (scripts/setup.sh installs it)"
    exit 1
  }
done
for file in "$MSI64" "$STAGE64/lab8.exe" "$MSI32" "$STAGE32/lab8.exe" "$UPGRADE"; do
  [ -f "$file" ] || {
    echo "FAIL: no $file"
    exit 1
  }
done

. "$(dirname "$0")/../desktop/session.sh"
. "$(dirname "$0")/../desktop/lab_window.sh"
VERSION=$(sed -n 's/^project(lab8 VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")

# --- the packages as built ----------------------------------------------------

property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v p="$2" '$1 == p {print $2}'; }
echo "# the packages"
for msi in "$MSI64" "$MSI32"; do
  name=$(basename "$msi")
  check "$name: per machine (ALLUSERS=1)" [ "$(property "$msi" ALLUSERS)" = 1 ]
  check "$name: version $VERSION" [ "$(property "$msi" ProductVersion)" = "$VERSION" ]
  check "$name: named as the launcher is" \
    [ "$(property "$msi" ProductName)" = "Лабораторная работа № 8 — сдвигающий регистр" ]
  check "$name: Add/Remove Programs shows the program's icon" \
    bash -c '[ "$1" = lab8.ico ] && cmp -s <(msiinfo extract "$2" Icon.lab8.ico) "$3"' _ \
    "$(property "$msi" ARPPRODUCTICON)" "$msi" "$ROOT/assets/lab8.ico"
  check "$name: its strings in codepage 1251" \
    [ "$(msiinfo export "$msi" _ForceCodepage | tr -d '\r' | sed -n 3p)" = $'1251\t_ForceCodepage' ]
done
check "the x64 package is for x64" grep -q '^Template: x64;' <<<"$(msiinfo suminfo "$MSI64")"
check "the x86 package is for Intel (32-bit)" grep -q '^Template: Intel;' <<<"$(msiinfo suminfo "$MSI32")"
check "a higher version has the same upgrade code and a new product code" \
  [ "$(property "$UPGRADE" UpgradeCode)" = "$(property "$MSI64" UpgradeCode)" ] &&
  [ "$(property "$UPGRADE" ProductCode)" != "$(property "$MSI64" ProductCode)" ]

# --- a machine ------------------------------------------------------------------

start_x 1600 1200 || exit 1
export LC_ALL=C.UTF-8
export HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache XDG_DATA_HOME=$WORK/data
start_openbox || exit 1

# No persistent server here: the registry is on disk once the server ends.
machine() { # machine <prefix> <win32|win64>
  end_wine
  export WINEPREFIX=$1 WINEARCH=$2 WINEDEBUG=-all
  # No Mono or Gecko dialogs; no host menu entries for the shortcuts.
  export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
  session_forget end_wine
  session_at_end end_wine
  wineboot -i </dev/null >"$WORK/wineboot.log" 2>&1
  wineserver -w
}
msiexec() { wine msiexec "$@" </dev/null >>"$WORK/msiexec.log" 2>&1; }
settled() { wineserver -w; } # the registry written out

program_files() { echo "$WINEPREFIX/drive_c/Program Files/lab8"; }
# Wine puts the shortcuts of a per-machine package in the user's Start menu
# (Windows in the common one): either is the Start menu here.
start_menu_link() { # start_menu_link <name>: its path, if it is there
  local dir
  for dir in "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs; do
    [ -f "$dir/$1" ] && { echo "$dir/$1"; return 0; }
  done
  return 1
}
has_link() { start_menu_link "$1" >/dev/null; }
installed_as_staged() { # installed_as_staged <stage>
  local f
  [ "$(cd "$(program_files)" 2>/dev/null && ls | tr '\n' ' ')" = "$INSTALLED_FILES " ] || return 1
  for f in $INSTALLED_FILES; do cmp -s "$1/$f" "$(program_files)/$f" || return 1; done
}
# A shortcut names its target's Windows path (ANSI or UTF-16 in the .lnk).
link_targets() { # link_targets <link> <file name>
  local link
  link=$(start_menu_link "$1") || return 1
  LC_ALL=C grep -aq "lab8\\\\$2" "$link" || tr -d '\0' <"$link" | LC_ALL=C grep -aq "lab8\\\\$2"
}
# The Add/Remove Programs entry of a product code, as the registry holds it.
uninstall_key() { # uninstall_key <product code>
  awk -v key="[Software\\\\\\\\Microsoft\\\\\\\\Windows\\\\\\\\CurrentVersion\\\\\\\\Uninstall\\\\\\\\$1]" \
    'index($0, key) == 1 {on = 1; next} /^\[/ {on = 0} on' "$WINEPREFIX/system.reg"
}
entry_says() { # entry_says <product code> <value line>
  uninstall_key "$1" | grep -qxF "$2"
}
# The product's name as the registry file writes it ("Лабораторная" escaped).
NAME_IN_REGISTRY='\x41b\x430\x431\x43e\x440\x430\x442\x43e\x440\x43d\x430\x44f'
nothing_left() {
  local left
  left=$(find "$WINEPREFIX/drive_c" -iname '*lab8*' -o -iname '*.lnk' -name 'Лаборатор*' | head -5)
  [ -z "$left" ] || { echo "     left: $left"; return 1; }
  ! grep -qF "$NAME_IN_REGISTRY" "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" ||
    { echo "     the registry still names the program"; return 1; }
}

# The installed program, started as a teacher starts it: from its shortcut.
# start.exe /wait follows the shortcut and passes the program's status on.
find_window() {
  local id
  WIN=
  for id in $(x xdotool search --onlyvisible --classname lab8.exe 2>/dev/null); do
    [ "$(x xprop -id "$id" -notype _NET_WM_NAME)" = "_NET_WM_NAME = \"$TITLE\"" ] && WIN=$id
  done
  [ -n "$WIN" ]
}
framed() { x xprop -id "$WIN" _NET_FRAME_EXTENTS | grep -q '= [1-9]'; }
runs_from_shortcut() {
  local link
  link=$(start_menu_link "$PROGRAM_LINK") || return 1
  start_lab_window 30 wine start /wait /unix "$link" || { stop_lab; return 1; }
  click_button D
  click_button C
  levels_become "110 10000000" || { stop_lab; return 1; }
  x wmctrl -i -c "$WIN"
  lab_exits_zero_within 10 || { stop_lab; return 1; }
}

# --- a 64-bit machine -----------------------------------------------------------

echo "# a 64-bit machine: $(basename "$MSI64")"
machine "$WORK/prefix64" win64
PRODUCT=$(property "$MSI64" ProductCode)
check "msiexec /i /qn installs it silently" msiexec /i "$(winepath -w "$MSI64")" /qn
settled
check "  ... into Program Files\\lab8: $INSTALLED_FILES, as packed" installed_as_staged "$STAGE64"
check "  ... the Start menu has \"${PROGRAM_LINK%.lnk}\"" has_link "$PROGRAM_LINK"
check "  ... which starts lab8.exe" link_targets "$PROGRAM_LINK" lab8.exe
check "  ... and \"${NOTES_LINK%.lnk}\"" has_link "$NOTES_LINK"
check "  ... which opens teacher.html" link_targets "$NOTES_LINK" teacher.html
check "  ... Add/Remove Programs lists it, version $VERSION" \
  entry_says "$PRODUCT" "\"DisplayVersion\"=\"$VERSION\""
check "  ... with the publisher's address" \
  entry_says "$PRODUCT" "\"URLInfoAbout\"=\"$(property "$MSI64" ARPURLINFOABOUT)\""
check "the program started from its shortcut opens its window, works and ends with 0" \
  runs_from_shortcut
UPGRADE_VERSION=$(property "$UPGRADE" ProductVersion)
UPGRADE_PRODUCT=$(property "$UPGRADE" ProductCode)
check "version $UPGRADE_VERSION installs over it silently" msiexec /i "$(winepath -w "$UPGRADE")" /qn
settled
check "  ... and replaces it: one entry, version $UPGRADE_VERSION" \
  bash -c '[ -z "$1" ] && grep -qxF "\"DisplayVersion\"=\"$2\"" <<<"$3"' _ \
  "$(uninstall_key "$PRODUCT")" "$UPGRADE_VERSION" "$(uninstall_key "$UPGRADE_PRODUCT")"
check "  ... the files and shortcuts still there" \
  bash -c '[ -n "$1" ] && [ -n "$2" ] && [ "$3" = 0 ]' _ "$(start_menu_link "$PROGRAM_LINK")" \
  "$(start_menu_link "$NOTES_LINK")" "$(installed_as_staged "$STAGE64"; echo $?)"
check "msiexec /x /qn removes it silently" msiexec /x "$(winepath -w "$UPGRADE")" /qn
settled
check "  ... and leaves nothing: no file, no shortcut, no registry entry" nothing_left

# --- a 32-bit machine -----------------------------------------------------------

echo "# a 32-bit machine: $(basename "$MSI32")"
machine "$WORK/prefix32" win32
PRODUCT=$(property "$MSI32" ProductCode)
refused_x64() {
  ! msiexec /i "$(winepath -w "$MSI64")" /qn && settled && [ ! -e "$(program_files)" ]
}
check "the x64 package is refused, nothing installed" refused_x64
check "msiexec /i /qn installs the x86 package silently" msiexec /i "$(winepath -w "$MSI32")" /qn
settled
check "  ... into Program Files\\lab8, as packed" installed_as_staged "$STAGE32"
check "  ... with both shortcuts" \
  bash -c '[ -n "$1" ] && [ -n "$2" ]' _ "$(start_menu_link "$PROGRAM_LINK")" "$(start_menu_link "$NOTES_LINK")"
check "  ... Add/Remove Programs lists it, version $VERSION" \
  entry_says "$PRODUCT" "\"DisplayVersion\"=\"$VERSION\""
check "the 32-bit program started from its shortcut opens its window, works and ends with 0" \
  runs_from_shortcut
check "msiexec /x /qn removes it silently" msiexec /x "$(winepath -w "$MSI32")" /qn
settled
check "  ... and leaves nothing" nothing_left

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
