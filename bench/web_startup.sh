#!/usr/bin/env bash
# The web page's first frame, beside a bare SDL 2 page that fills a window
# of the same size once (bench/bare_window.cpp built as a page with the
# same emscripten, the same SDL from the web-deps cache and the same shell
# and options), each a first visit in a fresh headless chromium, in
# interleaved runs: from the navigation's start to the first frame the page
# puts on its canvas (web_first_frame.mjs).
#   bench/web_startup.sh [runs]
# Prints "name median_ms min_ms max_ms" per page and the ratio, the per-run
# figures on stderr.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-15}
WORK=$(mktemp -d)
SERVER=
cleanup() {
  [ -z "$SERVER" ] || kill "$SERVER" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
. "$ROOT/scripts/web.sh"
. "$ROOT/bench/interleave.sh"
. "$ROOT/tests/web/static_server.sh"

PAGE_BUILD=$WEB_BUILD/page
build_page "$PAGE_BUILD" >"$WORK/build.log" 2>&1 &&
  cmake --build "$PAGE_BUILD" -j "$WEB_JOBS" --target lab8_bare_window >>"$WORK/build.log" 2>&1 || {
  tail -30 "$WORK/build.log" >&2
  exit 1
}
mkdir -p "$WORK/site/lab" "$WORK/site/bare"
cp "$PAGE_BUILD/lab8.html" "$WORK/site/lab/index.html"
cp "$PAGE_BUILD/lab8.js" "$PAGE_BUILD/lab8.wasm" "$WORK/site/lab/"
cp "$PAGE_BUILD/bench/lab8_bare_window.html" "$WORK/site/bare/index.html"
cp "$PAGE_BUILD/bench/lab8_bare_window.js" "$PAGE_BUILD/bench/lab8_bare_window.wasm" "$WORK/site/bare/"
cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$ROOT/bench/web_first_frame.mjs" "$WORK/"
(cd "$WORK" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)

start_static_server "$WORK/site" web_startup || exit 1

NAMES=(bare lab)
start_one() { # name
  node "$WORK/web_first_frame.mjs" "http://127.0.0.1:$port/$1/" || {
    echo "web_startup: a run of $1 failed" >&2
    exit 1
  }
}
interleaved_runs "$RUNS" times
print_figures times
# shellcheck disable=SC2086
echo "ratio lab/bare (medians): $(awk -v a="$(median ${TIMES[lab]})" -v b="$(median ${TIMES[bare]})" \
  'BEGIN {printf "%.2f", a / b}')"
