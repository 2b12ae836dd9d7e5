#!/usr/bin/env bash
# Set up, build and run every test headless.  Tests that need a real X
# server get one: a private Xvfb is started here when DISPLAY is unset.
set -euo pipefail
. "$(dirname "$0")/scripts/setup.sh"
install_missing
build_project -DLAB8_WERROR=ON

xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; true; }
trap cleanup EXIT
n=90
while [ -e "/tmp/.X$n-lock" ] && [ $n -lt 120 ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
export LAB8_TEST_DISPLAY=":$n"

cd "$BUILD"
ctest --output-on-failure -j "$(nproc)"

# The same suite again under AddressSanitizer and UBSan (build-asan/).
"$ROOT/scripts/sanitize.sh"
