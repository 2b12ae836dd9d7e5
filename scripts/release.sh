#!/usr/bin/env bash
# One release: every artifact of this source tree built into dist/, anew.
#   scripts/release.sh
#   dist/lab8_<version>-1_<arch>.deb    the Debian package (dpkg-buildpackage
#                                       -us -uc -b in a copy of the tree)
#   dist/lab8-windows-x86_64.zip        the Windows program, unpack and run
#   dist/lab8-windows-i686.zip            (scripts/windows.sh)
#   dist/lab8-windows-x86_64.msi        its installers, per machine
#   dist/lab8-windows-i686.msi
#   dist/lab8-web/                      the browser's folder, once a
#                                       scripts/web.sh makes it, with
#                                       teacher.html beside its page
#   dist/SHA256SUMS                     the sums of all of the above
# A school's own address: LAB8_PUBLISHER_URL=https://... scripts/release.sh
# (the footer, the metainfo, the Windows resources and installers).
#
# The same source gives the same bytes on one machine (its Debian packages
# and compilers), in any folder, for every artifact: measured, the .deb of
# three builds in three folders, and the stripped exes of two trees, were
# identical (the exe's PE date is fixed when it is stripped); the zips have
# fixed dates, the MSIs a package code derived from their files and the
# release's date; scripts/windows_test.sh packs them again and compares.
set -euo pipefail
. "$(dirname "$0")/setup.sh"
install_missing test
DIST=$ROOT/dist
VERSION=$(sed -n 's/^project(lab8 VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
ARCH=$(dpkg --print-architecture)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

rm -rf "$DIST"
mkdir -p "$DIST"

# The Windows archives and installers, each with the teacher's page.
"$ROOT/scripts/windows.sh"

# The Debian package, from the source as a clone has it (with the work
# tree's edits; no build output), built as a packager builds it.
SRC=$WORK/lab8-$VERSION
mkdir "$SRC"
if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$ROOT" && git ls-files -co --exclude-standard -z | xargs -0 tar -cf - --no-recursion)
else
  tar -C "$ROOT" -cf - --exclude='./build*' --exclude='./dist' --exclude='./obj-*' \
    --exclude=./debian/.debhelper .
fi | tar -xf - -C "$SRC"
(cd "$SRC" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$WORK/deb.log" 2>&1 || {
  tail -n 30 "$WORK/deb.log" >&2
  exit 1
}
cp "$WORK/lab8_$VERSION-1_$ARCH.deb" "$DIST/"
echo "release: $DIST/lab8_$VERSION-1_$ARCH.deb" >&2

# The browser's folder, where the tree can make one.
if [ -x "$ROOT/scripts/web.sh" ]; then
  "$ROOT/scripts/web.sh"
  [ -d "$DIST/lab8-web" ] || {
    echo "release: scripts/web.sh made no dist/lab8-web/" >&2
    exit 1
  }
  cp "${WIN_BUILD:-$ROOT/build-windows}/x86_64/share/teacher.html" "$DIST/lab8-web/teacher.html"
fi

(cd "$DIST" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs -d '\n' sha256sum) >"$WORK/SHA256SUMS"
mv "$WORK/SHA256SUMS" "$DIST/SHA256SUMS"
echo "release: $DIST" >&2
(cd "$DIST" && find . -type f -printf '%P\t%s\n' | LC_ALL=C sort) >&2
