#!/usr/bin/env bash
# `cmake --install` into a fresh prefix lays the program out as a desktop
# program: the binary and its man page, a launcher that starts it, the
# metainfo software centres list it by, and its icon at every size, all
# under one application ID; the validators of each format accept them.
# Usage: install_test.sh <build-dir>
set -uo pipefail

BUILD=${1:?usage: install_test.sh <build-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
ASSETS=$HERE/../../assets
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix

. "$HERE/../require_tools.sh"
. "$HERE/check.sh"
require_tools desktop-file-validate appstreamcli appstream-util

if ! cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1; then
  echo "FAIL cmake --install"
  cat "$WORK/install.log"
  exit 1
fi

SHARE=$PREFIX/share
METAINFO=$(ls "$SHARE"/metainfo/*.metainfo.xml 2>/dev/null | head -n1)
ID=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$METAINFO" 2>/dev/null)
ENTRY=$SHARE/applications/$ID.desktop
ICON_SIZES="16 22 24 32 48 64 128 256"

# One key of the [Desktop Entry] group, exactly as written.
key() { awk -v k="$1" -F= '/^\[/ {group = $0} group == "[Desktop Entry]" && $1 == k {
  sub(/^[^=]*=/, ""); print; exit }' "$ENTRY"; }
key_has() { [[ "$(key "$1")" == *"$2"* ]]; } # key_has <key> <text>
exec_is_installed() { [ "$(key Exec)" = lab8 ] && [ -x "$PREFIX/bin/$(key Exec)" ]; }
is_rdns() { [[ "$1" =~ ^[a-z][a-z0-9]*(\.[a-z][a-z0-9_]*){2,}$ ]]; }
launchable() { sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$METAINFO"; }

# A PNG's width and height from its IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" \
  $5*16777216+$6*65536+$7*256+$8}'; }
icon_sizes_right() {
  local s icon
  for s in $ICON_SIZES; do
    icon=$SHARE/icons/hicolor/${s}x$s/apps/$ID.png
    [ "$(png_size "$icon")" = "${s}x$s" ] || { echo "  $icon: $(png_size "$icon")"; return 1; }
    cmp -s "$icon" "$ASSETS/icons/$s.png" || { echo "  $icon is not assets/icons/$s.png"; return 1; }
  done
}

check "bin/lab8 is the built program" cmp -s "$PREFIX/bin/lab8" "$BUILD/lab8"
check "the man page is installed as man1/lab8.1" test -f "$SHARE/man/man1/lab8.1"
check "one metainfo file, its id a reverse-DNS name" is_rdns "$ID"
check "the metainfo file is named after its id" [ "$METAINFO" = "$SHARE/metainfo/$ID.metainfo.xml" ]
check "the launcher is named after the id" test -f "$ENTRY"
check "the metainfo launches that launcher" [ "$(launchable)" = "$ID.desktop" ]
check "desktop-file-validate accepts the launcher" desktop-file-validate "$ENTRY"
# appstreamcli passes what has only pedantic hints: clean means no issue at all.
no_issue() {
  "$@" >"$WORK/out" 2>&1 && ! grep -q '^[EWIP]: ' "$WORK/out" || { cat "$WORK/out"; return 1; }
}
check "appstreamcli finds no issue in the metainfo, pedantic hints included" \
  no_issue appstreamcli validate --pedantic --strict --no-net "$METAINFO"
check "appstreamcli finds no issue in the installed tree" \
  no_issue appstreamcli validate-tree --pedantic --strict --no-net "$PREFIX"
check "appstream-util validate-strict accepts the metainfo" \
  appstream-util --nonet validate-strict "$METAINFO"
check "Type=Application" [ "$(key Type)" = Application ]
check "Name says which lab it is" [ "$(key Name)" = "Лабораторная работа № 8 — сдвигающий регистр" ]
check "Comment is in Russian" key_has Comment "сдвигающего регистра"
check "Comment[en] is in English" key_has "Comment[en]" "shift register"
check "Exec=lab8, the installed binary's name" exec_is_installed
check "Categories=Education;Electronics;" [ "$(key Categories)" = "Education;Electronics;" ]
check "StartupWMClass is the window's class, lab8" [ "$(key StartupWMClass)" = lab8 ]
check "Icon is the id" [ "$(key Icon)" = "$ID" ]
# The launcher's one action opens the teacher's notes where they are installed.
action_key() { awk -v k="$1" -F= '/^\[/ {group = $0} group == "[Desktop Action teacher-notes]" &&
  $1 == k { sub(/^[^=]*=/, ""); print; exit }' "$ENTRY"; }
CONFIGURED_PREFIX=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")
opens_installed_notes() {
  local exec page
  exec=$(action_key Exec)
  page=${exec#xdg-open "$CONFIGURED_PREFIX"/}
  [ "$page" != "$exec" ] && [ "$page" = share/doc/lab8/teacher.html ] && [ -s "$PREFIX/$page" ] ||
    { echo "     Exec=$exec"; return 1; }
}
check "Actions=teacher-notes;" [ "$(key Actions)" = "teacher-notes;" ]
check "  ... named \"Заметки для преподавателя\"" [ "$(action_key Name)" = "Заметки для преподавателя" ]
check "  ... opens the installed teacher's notes with xdg-open" opens_installed_notes
NOTES=$SHARE/doc/lab8/teacher.html
# The page is the notes with their picture inside: the heading, both tables
# whole (the Markdown has 5 + 20 rows), the screenshot as a data URI.
notes_page_whole() {
  grep -q '<h1>Лабораторная работа № 8 — заметки для преподавателя</h1>' "$NOTES" &&
    [ "$(grep -c '<tr>' "$NOTES")" = 25 ] && grep -q '<th>Щелчки</th>' "$NOTES" &&
    python3 - "$NOTES" "$HERE/../../docs/screenshot.png" <<'EOF'
import base64, sys
page = open(sys.argv[1], encoding="utf-8").read()
picture = base64.b64encode(open(sys.argv[2], "rb").read()).decode()
sys.exit(0 if 'src="data:image/png;base64,' + picture + '"' in page else 1)
EOF
}
check "the teacher's notes are one HTML page with their tables and picture" notes_page_whole
check "the icon at $ICON_SIZES px, each the asset of its size" icon_sizes_right
check "the scalable icon is the asset's drawing" \
  cmp -s "$SHARE/icons/hicolor/scalable/apps/$ID.svg" "$ASSETS/icons/scalable.svg"
expected_files() {
  local s
  printf '%s\n' bin/lab8 share/man/man1/lab8.1 "share/applications/$ID.desktop" \
    "share/metainfo/$ID.metainfo.xml" "share/icons/hicolor/scalable/apps/$ID.svg" \
    share/doc/lab8/fonts/LICENSE.txt share/doc/lab8/fonts/GPL-2.txt share/doc/lab8/teacher.html
  for s in $ICON_SIZES; do echo "share/icons/hicolor/${s}x$s/apps/$ID.png"; done
}
(cd "$PREFIX" && find . -type f -printf '%P\n' | sort) >"$WORK/installed"
check "nothing else is installed" diff <(expected_files | sort) "$WORK/installed"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
