#!/usr/bin/env bash
# The web page (scripts/web.sh) in Debian's chromium, headless: its frames
# against the native build's (lab8_frames), the exit and the new start, the
# idle page's time (page_test.mjs).  puppeteer-core comes from npm at the
# version the lock pins; no browser is downloaded.
# Named apart from the CTest suites (*_test.sh): ./test.sh runs it once,
# after the release has built the page.
# Usage: page_suite.sh <build-dir>
set -uo pipefail
BUILD=$(cd "${1:?usage: page_suite.sh <build-dir>}" && pwd)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
SERVER=
cleanup() {
  [ -z "$SERVER" ] || kill "$SERVER" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
. "$ROOT/tests/require_tools.sh"
. "$ROOT/tests/web/static_server.sh"
require_tools emcc chromium npm node python3

WEB_DIST=$WORK/dist "$ROOT/scripts/web.sh" >"$WORK/web.log" 2>&1 || {
  tail -30 "$WORK/web.log" >&2
  exit 1
}
# All the page loads, as a server would send it gzip'd.
bytes=$(cat "$WORK/dist/lab8-web/index.html" "$WORK/dist/lab8-web/lab8.js" "$WORK/dist/lab8-web/lab8.wasm" |
  gzip -9 | wc -c)
echo "web: the page loads $bytes bytes gzip'd"
size_failed=0
[ "$bytes" -le 900000 ] || {
  echo "FAIL the page loads more than 900 KB gzip'd"
  size_failed=1
}
mkdir -p "$WORK/frames" && "$BUILD/tests/lab8_frames" "$WORK/frames" || exit 1
cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$ROOT/tests/web/page_test.mjs" "$WORK/"
(cd "$WORK" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) || exit 1

start_static_server "$WORK/dist/lab8-web" page_suite || exit 1
node "$WORK/page_test.mjs" "http://127.0.0.1:$port/" "$WORK/frames" "$ROOT" && [ "$size_failed" -eq 0 ]
