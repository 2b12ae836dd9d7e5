#!/usr/bin/env bash
# What a teacher gets: the zip holds one self-contained lab8.exe, the
# Russian README, the licence of the fonts the exe carries and the teacher's
# notes as one HTML page; the exe needs no DLL that Windows lacks, and
# carries the program's icon in every size and its version.
#   package.sh <source-dir> <lab8-windows-ARCH.zip> <ARCH>
set -uo pipefail
ROOT=${1:?usage: package.sh <source-dir> <zip> <arch>}
ZIP=${2:?usage: package.sh <source-dir> <zip> <arch>}
ARCH=${3:?usage: package.sh <source-dir> <zip> <arch>}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$(dirname "$0")/../desktop/check.sh"

# Libraries every Windows from 7 on has in system32.
SYSTEM_DLLS="advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version winmm"
VERSION=$(sed -n 's/^project(lab8 VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")

echo "# $(basename "$ZIP")"
check "the archive unpacks" unzip -q "$ZIP" -d "$WORK/zip"
check "it holds lab8.exe, README.txt, LICENSE-fonts.txt and teacher.html, nothing else" \
  [ "$(cd "$WORK/zip" && find . -type f | sort | tr '\n' ' ')" = \
  "./LICENSE-fonts.txt ./README.txt ./lab8.exe ./teacher.html " ]
notes_page_whole() {
  python3 - "$WORK/zip/teacher.html" "$ROOT/docs/screenshot.png" <<'EOF'
import base64, sys
page = open(sys.argv[1], encoding="utf-8").read()
picture = base64.b64encode(open(sys.argv[2], "rb").read()).decode()
sys.exit(0 if "<h1>Лабораторная работа № 8 — заметки для преподавателя</h1>" in page
         and page.count("<tr>") == 25 and 'src="data:image/png;base64,' + picture + '"' in page else 1)
EOF
}
check "teacher.html is the teacher's notes: their tables, their picture inside" notes_page_whole
LICENCE=$WORK/zip/LICENSE-fonts.txt
licence_of_the_fonts() {
  grep -q 'Liberation Fonts license' "$LICENCE" && grep -q 'GNU GENERAL PUBLIC LICENSE' "$LICENCE" &&
    [ "$(grep -c $'\r$' "$LICENCE")" = "$(wc -l <"$LICENCE")" ]
}
check "LICENSE-fonts.txt is the carried fonts' licence and the GPL it names, CRLF line ends" \
  licence_of_the_fonts
EXE=$WORK/zip/lab8.exe
carries_the_fonts() {
  python3 - "$EXE" "$ROOT"/assets/fonts/*.ttf <<'EOF'
import sys
exe = open(sys.argv[1], "rb").read()
sys.exit(0 if all(open(f, "rb").read() in exe for f in sys.argv[2:]) else 1)
EOF
}
check "lab8.exe carries the three faces, byte for byte" carries_the_fonts
only_system_dlls() {
  local dll bad=0
  for dll in $("$ARCH-w64-mingw32-objdump" -p "$EXE" | awk '/DLL Name:/ {print tolower($3)}'); do
    grep -qw "${dll%.dll}" <<<"$SYSTEM_DLLS" || {
      echo "     imports $dll"
      bad=1
    }
  done
  [ "$bad" -eq 0 ]
}
check "lab8.exe imports only Windows' own DLLs" only_system_dlls
# Loaded with the program: what user32 brings into every Windows program
# anyway.  COM, the shell, device lists and sound wait for their first call
# (in the 64-bit program: cmake/windows_delay_imports.cmake).
LOADED_AT_START="advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll user32.dll version.dll"
[ "$ARCH" = x86_64 ] || LOADED_AT_START="advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll \
ole32.dll oleaut32.dll setupapi.dll shell32.dll user32.dll version.dll winmm.dll"
imports_at_load() {
  "$ARCH-w64-mingw32-objdump" -p "$EXE" | awk '/DLL Name:/ {print tolower($3)}' | LC_ALL=C sort |
    tr '\n' ' '
}
check "  ... and at start only those every program loads: $LOADED_AT_START" \
  [ "$(imports_at_load)" = "$LOADED_AT_START " ]
machine=$("$ARCH-w64-mingw32-objdump" -f "$EXE" | awk '/file format/ {print $NF}')
expected_format=$([ "$ARCH" = x86_64 ] && echo pei-x86-64 || echo pei-i386)
check "lab8.exe is a $expected_format program" [ "$machine" = "$expected_format" ]
check "lab8.exe is a GUI program (no console window)" \
  bash -c "'$ARCH-w64-mingw32-objdump' -p '$EXE' | grep -q 'Subsystem.*(Windows GUI)'"

"$ARCH-w64-mingw32-windres" -J coff -i "$EXE" -O rc >"$WORK/resources.rc" 2>/dev/null
icons_are() { # icons_are <images> <groups>
  [ "$(grep -c 'RT_ICON \*/' "$WORK/resources.rc")" = "$1" ] &&
    [ "$(grep -c 'RT_GROUP_ICON' "$WORK/resources.rc")" = "$2" ]
}
check "the resources carry the icon's eight sizes in one icon group" icons_are 8 1
check "the file version is the program's version, $VERSION" \
  grep -q "VALUE \"FileVersion\", \"$VERSION\"" "$WORK/resources.rc"
check "  ... and so is FILEVERSION" grep -q "FILEVERSION ${VERSION//./, }, 0" "$WORK/resources.rc"

README=$WORK/zip/README.txt
check "README.txt starts with a UTF-8 byte-order mark" \
  [ "$(head -c 3 "$README" | od -An -tx1 | tr -d ' ')" = efbbbf ]
check "README.txt has CRLF line ends only" [ "$(grep -c $'\r$' "$README")" = "$(wc -l <"$README")" ]
check "README.txt is in Russian" grep -q 'Лабораторная работа № 8' "$README"
echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
