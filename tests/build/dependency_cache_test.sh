#!/usr/bin/env bash
# The Windows libraries' cache of scripts/windows.sh, with the build itself
# stood in for (it takes minutes): an entry is built once and then reused;
# a damaged entry, one without its list and one left half-built are built
# again, never used; a failed build leaves no entry; the key follows the
# source packages' versions and the recipe.
# Usage: dependency_cache_test.sh <build-dir>
set -uo pipefail
: "${1:?usage: dependency_cache_test.sh <build-dir>}"
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$ROOT/tests/require_tools.sh"
require_tools x86_64-w64-mingw32-gcc-posix nasm sha256sum flock
. "$ROOT/tests/desktop/check.sh"

export WIN_BUILD=$WORK/build-windows LAB8_CACHE=$WORK/cache
# shellcheck source=../../scripts/windows.sh
. "$ROOT/scripts/windows.sh"

# Unpacked sources as apt-get source leaves them, without the network.
for tree in libsdl2-2.26.5+dfsg freetype-2.12.1+dfsg libjpeg-turbo-2.1.5; do
  mkdir -p "$WIN_BUILD/src/$tree"
done
touch "$WIN_BUILD/src/.fetched"

# The stand-in build: counts its runs, fails when told to.
BUILDS=$WORK/builds
build_dependencies() { # build_dependencies <arch> <work-dir>
  echo x >>"$BUILDS"
  [ -z "${FAIL_BUILD:-}" ] || return 1
  mkdir -p "$2/prefix/lib" "$2/build-sdl2" && echo "library $1" >"$2/prefix/lib/libSDL2.a"
}
builds() { [ -f "$BUILDS" ] && wc -l <"$BUILDS" || echo 0; }
prefix_after_builds() { # prefix_after_builds <count>: deps_prefix built <count> times so far
  local prefix
  prefix=$(deps_prefix x86_64) && [ "$(builds)" -eq "$1" ] && [ -f "$prefix/lib/libSDL2.a" ] &&
    [ "$(cat "$prefix/lib/libSDL2.a")" = "library x86_64" ]
}

check "an empty cache builds the libraries" prefix_after_builds 1
entry=$(dirname "$(deps_prefix x86_64)")
check "the entry is outside the clone, without the build trees" \
  bash -c "[[ '$entry' == '$LAB8_CACHE'/windows-deps/x86_64-* ]] && ! [ -e '$entry/build-sdl2' ]"
check "a second use reuses them" prefix_after_builds 1

echo damaged >"$entry/prefix/lib/libSDL2.a"
check "a damaged file is built again" prefix_after_builds 2
rm "$entry/SHA256SUMS"
check "an entry without its list is built again" prefix_after_builds 3
rm -rf "$entry" && mkdir -p "$entry/prefix/lib" && touch "$entry/prefix/lib/libSDL2.a"
check "a half-built entry (no list) is built again" prefix_after_builds 4

rm -rf "$LAB8_CACHE"
build_fails() { ! FAIL_BUILD=1 deps_prefix x86_64 >/dev/null 2>&1; }
check "a failed build fails" build_fails
check "and leaves no entry" bash -c "! ls -d '$LAB8_CACHE'/windows-deps/x86_64-*[0-9a-f] 2>/dev/null"

key=$(deps_key x86_64)
mv "$WIN_BUILD/src/freetype-2.12.1+dfsg" "$WIN_BUILD/src/freetype-2.12.1+dfsg-2"
check "a new source version is a new key" [ "$(deps_key x86_64)" != "$key" ]
key=$(deps_key x86_64)
eval "$(declare -f build_dependency | sed 's/-DCMAKE_BUILD_TYPE=Release/-DCMAKE_BUILD_TYPE=Debug/')"
check "a changed recipe is a new key" [ "$(deps_key x86_64)" != "$key" ]
check "the other architecture has a key of its own" [ "$(deps_key i686)" != "$(deps_key x86_64)" ]

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
