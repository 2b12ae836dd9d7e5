#!/usr/bin/env bash
# The release as scripts/release.sh leaves it in dist/: the package, both
# zips and both installers (and the browser's folder where there is one),
# nothing else; SHA256SUMS lists every file and each sum holds; every
# artifact carries the teacher's page, the same bytes everywhere, made from
# docs/teacher.md as it is now.
#   dist.sh <source-dir>
set -uo pipefail
ROOT=$(cd "${1:?usage: dist.sh <source-dir>}" && pwd)
DIST=$ROOT/dist
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$ROOT/tests/desktop/check.sh"
VERSION=$(sed -n 's/^project(lab8 VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
DEB=lab8_${VERSION}-1_$(dpkg --print-architecture).deb

echo "# the release in $DIST"
expected() {
  printf '%s\n' "$DEB" SHA256SUMS lab8-windows-i686.msi lab8-windows-i686.zip \
    lab8-windows-x86_64.msi lab8-windows-x86_64.zip
  [ ! -d "$DIST/lab8-web" ] || (cd "$DIST" && find lab8-web -type f)
}
(cd "$DIST" 2>/dev/null && find . -type f -printf '%P\n') | LC_ALL=C sort >"$WORK/files"
check "dist/ holds the package, both zips and both installers, nothing else" \
  diff <(expected | LC_ALL=C sort) "$WORK/files"
listed() { diff <(grep -vx SHA256SUMS "$WORK/files") <(sed 's/^[0-9a-f]\{64\}  //' "$DIST/SHA256SUMS" | LC_ALL=C sort); }
check "SHA256SUMS lists every other file" listed
check "  ... and every sum holds" bash -c 'cd "$1" && sha256sum --quiet --strict -c SHA256SUMS' _ "$DIST"

# The page as docs/teacher.md makes it now.
# The interpreter with python3-markdown, as CMake picks it.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
"$PYTHON" "$ROOT/docs/teacher_html.py" "$ROOT/docs/teacher.md" "$WORK/teacher.html"
same_page() { # same_page <file>
  cmp -s "$WORK/teacher.html" "$1" || { echo "     $1 is not the page of docs/teacher.md"; return 1; }
}
mkdir -p "$WORK/deb"
dpkg-deb -x "$DIST/$DEB" "$WORK/deb"
check "the package has the teacher's page" same_page "$WORK/deb/usr/share/doc/lab8/teacher.html"
for arch in x86_64 i686; do
  unzip -q -d "$WORK/zip-$arch" "$DIST/lab8-windows-$arch.zip" teacher.html
  check "the $arch zip has it" same_page "$WORK/zip-$arch/teacher.html"
  msiextract -C "$WORK/msi-$arch" "$DIST/lab8-windows-$arch.msi" >/dev/null
  page=$(find "$WORK/msi-$arch" -name teacher.html)
  check "the $arch installer has it" same_page "${page:-none}"
done
if [ -d "$DIST/lab8-web" ]; then
  check "the browser's folder has it beside its page" same_page "$DIST/lab8-web/teacher.html"
fi

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
