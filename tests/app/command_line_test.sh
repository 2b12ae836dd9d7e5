#!/usr/bin/env bash
# The program's arguments, run as a user types them, with no display at all:
# --help and --version print and succeed without a window, anything else is
# a one-line usage error with status 2, and the man page documents exactly
# the options that --help lists.
# Usage: command_line_test.sh <build-dir>
set -uo pipefail
BUILD=${1:?usage: command_line_test.sh <build-dir>}
LAB8=$BUILD/lab8
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$ROOT/tests/require_tools.sh"
. "$ROOT/tests/desktop/check.sh"
require_tools man

# run <args...>: the program without a display; sets STATUS, OUT, ERR.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$LAB8" "$@" >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  OUT=$(cat "$WORK/out")
  ERR=$(cat "$WORK/err")
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }
VERSION=$(sed -n 's/^project(lab8 VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")

run --help
check "--help exits 0 without a display" [ "$STATUS" -eq 0 ]
check "--help prints the usage line first" [ "$(head -n1 "$WORK/out")" = "Usage: lab8 [OPTION]" ]
check "--help writes nothing on stderr" [ -z "$ERR" ]
HELP_OPTIONS=$(grep -oE '^ +--[a-z-]+' "$WORK/out" | tr -d ' ' | sort)
check "--help lists --help, --scale and --version" \
  [ "$HELP_OPTIONS" = "$(printf -- '--help\n--scale\n--version')" ]

run --version
check "--version exits 0 without a display" [ "$STATUS" -eq 0 ]
check "--version names the project's version ($VERSION)" [ "$(head -n1 "$WORK/out")" = "lab8 $VERSION" ]
check "--version names the licence" grep -q '^License MIT' "$WORK/out"
check "--version writes nothing on stderr" [ -z "$ERR" ]

# refused <opening>: status 2, nothing on stdout, one line on stderr that
# opens with "lab8: <opening>".
refused() {
  [ "$STATUS" -eq 2 ] && [ -z "$OUT" ] && [ "$(lines "$ERR")" -eq 1 ] &&
    [ "${ERR#"lab8: $1"}" != "$ERR" ]
}
# Each refused argument list, and the message's opening words.
while IFS='|' read -r args opening; do
  read -ra argv <<<"$args"
  run "${argv[@]}"
  check "'$args' is a usage error: $opening" refused "$opening"
done <<'CASES'
--frobnicate|unrecognized option '--frobnicate'
-x|unrecognized option '-x'
--help=all|unrecognized option '--help=all'
worksheet.txt|unexpected argument 'worksheet.txt'
--bogus --help|unrecognized option '--bogus'
-- --help|unexpected argument '--help'
--scale|option '--scale' requires an argument
--scale big|--scale takes a number from 1 to 8, not 'big'
--scale=0.5|--scale takes a number from 1 to 8, not '0.5'
--scale 9 --help|--scale takes a number from 1 to 8, not '9'
--scale 2 extra|unexpected argument 'extra'
CASES

# The man page: renders without a warning, lists the same options.
MAN=$ROOT/app/lab8.1
man --warnings -E UTF-8 -l "$MAN" >/dev/null 2>"$WORK/man.err"
check "the man page renders without warnings" [ ! -s "$WORK/man.err" ]
MAN_OPTIONS=$(sed -n '/^\.SH OPTIONS/,/^\.SH/p' "$MAN" |
  sed -n 's/^\.BI\{0,1\} \\-\\-\([a-z-]*\).*$/--\1/p' | sort)
check "the man page documents the options --help lists" [ "$MAN_OPTIONS" = "$HELP_OPTIONS" ]
check "the man page's footer names version $VERSION" grep -q "^\.TH LAB8 1 .* \"lab8 $VERSION\"" "$MAN"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
