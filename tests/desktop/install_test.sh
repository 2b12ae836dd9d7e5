#!/usr/bin/env bash
# `cmake --install` into a fresh prefix lays the program out as a desktop
# program: the binary in bin/, a valid freedesktop entry that starts it, and
# the icon that entry names in the hicolor theme.
# Usage: install_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: install_test.sh <build-dir>}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix

. "$(dirname "$0")/check.sh"

if ! cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1; then
  echo "FAIL cmake --install"
  cat "$WORK/install.log"
  exit 1
fi

ENTRY=$PREFIX/share/applications/lab8.desktop
ICON=$PREFIX/share/icons/hicolor/32x32/apps/lab8.png

# One key of the [Desktop Entry] group, exactly as written.
key() { awk -v k="$1" -F= '/^\[/ {group = $0} group == "[Desktop Entry]" && $1 == k {
  sub(/^[^=]*=/, ""); print; exit }' "$ENTRY"; }

key_has() { [[ "$(key "$1")" == *"$2"* ]]; } # key_has <key> <text>
exec_is_installed() { [ "$(key Exec)" = lab8 ] && [ -x "$PREFIX/bin/$(key Exec)" ]; }
icon_is_named() { [ "$(basename "$ICON" .png)" = "$(key Icon)" ]; }

# A PNG's width and height from its IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" \
  $5*16777216+$6*65536+$7*256+$8}'; }

check "bin/lab8 is the built program" cmp -s "$PREFIX/bin/lab8" "$BUILD/lab8"
check "bin/lab8 is executable" test -x "$PREFIX/bin/lab8"
check "share/applications/lab8.desktop is installed" test -f "$ENTRY"
check "desktop-file-validate accepts the entry" desktop-file-validate "$ENTRY"
check "Type=Application" [ "$(key Type)" = Application ]
check "Name is the application's title" [ "$(key Name)" = "Лабораторная работа" ]
check "Comment is in Russian" key_has Comment "сдвигающего регистра"
check "Comment[en] is in English" key_has "Comment[en]" "shift register"
check "Exec=lab8, the installed binary's name" exec_is_installed
check "Categories=Education;Electronics;" [ "$(key Categories)" = "Education;Electronics;" ]
check "Icon=lab8 names the installed icon" icon_is_named
check "the icon is installed in hicolor/32x32/apps" test -f "$ICON"
check "the icon is a 32 x 32 PNG" [ "$(png_size "$ICON")" = 32x32 ]
check "the icon is the program's asset" cmp -s "$ICON" "$(dirname "$0")/../../assets/lab8.png"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
