#!/usr/bin/env bash
# The Debian package, made as a packager makes it: `dpkg-buildpackage -us
# -uc -b` in a copy of the source tree.  lintian reports no error and no
# warning, the package holds the launcher, metainfo, man page and every
# icon size, takes libjpeg as the system's shared library, and says the
# version that the program, the changelogs and the metainfo say.
# Usage: deb_test.sh <build-dir>
set -uo pipefail
# The build dir is taken as every script suite takes it; the package builds its own.
: "${1:?usage: deb_test.sh <build-dir>}"
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$ROOT/tests/require_tools.sh"
. "$ROOT/tests/desktop/check.sh"
require_tools dpkg-buildpackage dh lintian dpkg-deb readelf

VERSION=$(sed -n 's/^project(lab8 VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
DATE=$(sed -n 's/^set(LAB8_RELEASE_DATE \(.*\))$/\1/p' "$ROOT/CMakeLists.txt")
ID=$(sed -n 's/^set(LAB8_APP_ID \(.*\))$/\1/p' "$ROOT/CMakeLists.txt")
ARCH=$(dpkg --print-architecture)
DEB=$WORK/lab8_$VERSION-1_$ARCH.deb

# The source as a clone has it, with the work tree's edits; no build output.
SRC=$WORK/lab8-$VERSION
mkdir "$SRC"
if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$ROOT" && git ls-files -co --exclude-standard -z | xargs -0 tar -cf - --no-recursion)
else
  tar -C "$ROOT" -cf - --exclude='./build*' --exclude='./obj-*' --exclude=./debian/.debhelper .
fi | tar -xf - -C "$SRC"

(cd "$SRC" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$WORK/build.log" 2>&1
check "dpkg-buildpackage -us -uc -b makes ${DEB##*/}" test -f "$DEB"
[ -f "$DEB" ] || { tail -n 30 "$WORK/build.log"; echo "# $FAILURES failed"; exit 1; }

lintian --fail-on error,warning "$WORK"/lab8_"$VERSION"-1_"$ARCH".changes >"$WORK/lintian" 2>&1
LINTIAN=$?
echo "lintian says:" && sed 's/^/  /' "$WORK/lintian"
lintian_clean() { [ "$LINTIAN" -eq 0 ] && ! grep -q '^[EW]: ' "$WORK/lintian"; }
check "lintian reports no error and no warning" lintian_clean

dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's:^\./::' >"$WORK/files"
has() { grep -qx "$1" "$WORK/files"; }
every_icon() {
  local s
  for s in 16 22 24 32 48 64 128 256; do has "usr/share/icons/hicolor/${s}x$s/apps/$ID.png" || return 1; done
  has "usr/share/icons/hicolor/scalable/apps/$ID.svg"
}
check "the package has the program" has usr/bin/lab8
check "the package has the launcher $ID.desktop" has "usr/share/applications/$ID.desktop"
check "the package has the metainfo" has "usr/share/metainfo/$ID.metainfo.xml"
check "the package has the man page" has usr/share/man/man1/lab8.1.gz
check "the package has the icon at every size" every_icon
# dh_compress packs documents over 4 KiB.
has_doc() { has "usr/share/doc/lab8/$1" || has "usr/share/doc/lab8/$1.gz"; }
check "the package has the README" has_doc README.md
# One page with its picture inside, not compressed: a browser opens it as it is.
check "the package has the teacher's notes as HTML, uncompressed" has usr/share/doc/lab8/teacher.html

field() { dpkg-deb -f "$DEB" "$1"; }
check "Depends on the shared libjpeg (from shlibs)" grep -q 'libjpeg62-turbo' <<<"$(field Depends)"
check "Recommends: libatk-bridge2.0-0 (screen readers), xdg-utils (the notes' action)" \
  [ "$(field Recommends)" = "libatk-bridge2.0-0, xdg-utils" ]
check "Depends on fonts-liberation (the designed faces, which the package does not carry)" \
  grep -qE '(^|, )fonts-liberation(,|$)' <<<"$(field Depends)"
dpkg-deb -x "$DEB" "$WORK/root"
check "the program loads libjpeg.so, none linked in" \
  grep -q 'NEEDED.*libjpeg\.so' <<<"$(readelf -d "$WORK/root/usr/bin/lab8")"
carries_no_faces() {
  python3 - "$WORK/root/usr/bin/lab8" "$ROOT"/assets/fonts/*.ttf <<'EOF'
import sys
program = open(sys.argv[1], "rb").read()
sys.exit(1 if any(open(f, "rb").read()[:4096] in program for f in sys.argv[2:]) else 0)
EOF
}
check "the packaged program carries no faces of its own" carries_no_faces
notes_action_opens_packaged_page() {
  local exec page
  exec=$(sed -n '/^\[Desktop Action teacher-notes\]/,/^\[/s/^Exec=//p' \
    "$WORK/root/usr/share/applications/$ID.desktop")
  page=${exec#xdg-open }
  [ "$page" = /usr/share/doc/lab8/teacher.html ] && [ -s "$WORK/root$page" ]
}
check "the launcher's \"Заметки для преподавателя\" opens the packaged page" \
  notes_action_opens_packaged_page
check "the packaged program says version $VERSION" \
  [ "$("$WORK/root/usr/bin/lab8" --version | head -n1)" = "lab8 $VERSION" ]

# One version and one date everywhere the release is named.
check "debian/changelog: $VERSION-1" [ "$(field Version)" = "$VERSION-1" ]
check "debian/changelog's date is $DATE" \
  [ "$(date -u -d "$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Date)" +%F)" = "$DATE" ]
check "CHANGELOG.md names $VERSION of $DATE" grep -q "^## $VERSION — $DATE\$" "$ROOT/CHANGELOG.md"
check "the metainfo's release is $VERSION of $DATE" \
  grep -q "<release version=\"$VERSION\" date=\"$DATE\">" \
  "$WORK/root/usr/share/metainfo/$ID.metainfo.xml"
check "the man page is of $DATE" grep -q "^\.TH LAB8 1 \"$DATE\"" "$ROOT/app/lab8.1"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
