#!/usr/bin/env bash
# Set up, build and run every test headless.  Most tests use the program's
# own in-memory window; the suites that need a real X session (the desktop,
# memcheck and hostile-environment tests) start a private Xvfb of their own,
# so nothing here depends on DISPLAY.
set -euo pipefail
. "$(dirname "$0")/scripts/setup.sh"
install_missing test
"$ROOT/scripts/check_format.sh"
configure_project -DBUILD_TESTING=ON -DLAB8_BENCHMARKS=ON -DLAB8_WERROR=ON
build_project

# Every tool the tests use is installed above: a script test that would skip
# for want of one fails here instead.
export LAB8_REQUIRE_TOOLS=1

cd "$BUILD"
ctest --output-on-failure -j "$(nproc)"

# The Windows program: both archives (dist/), then its suites under Wine.
"$ROOT/scripts/windows.sh"
"$ROOT/scripts/windows_test.sh" "$BUILD"

# The same suite again under AddressSanitizer and UBSan (build-asan/).
"$ROOT/scripts/sanitize.sh"

# The program under ThreadSanitizer, every thread at work at once for a
# bounded storm (build-tsan/).
"$ROOT/scripts/thread_sanitize.sh"
