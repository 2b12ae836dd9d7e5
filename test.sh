#!/usr/bin/env bash
# Set up, build and run the tests headless.  Most tests use the program's
# own in-memory window; the suites that need a real X session (the desktop,
# memcheck and hostile-environment tests) start a private Xvfb of their own,
# so nothing here depends on DISPLAY.
#   ./test.sh            every tier below, in this order (what CI runs)
#   ./test.sh quick      the format check, the build, the unit and pixel tests
#   ./test.sh suites     the script suites: real desktops, the package, tools
#   ./test.sh windows    the release (scripts/release.sh) and its check, the
#                        Windows programs and installers under Wine
#   ./test.sh web        the web page (scripts/web.sh) in a headless
#                        chromium, against the native build's frames
#   ./test.sh sanitize   the in-process suites under ASan and UBSan, the
#                        program stormed under ThreadSanitizer
set -euo pipefail
TIER=${1:-all}
case $TIER in
  all | quick | suites | windows | web | sanitize) ;;
  *)
    echo "usage: ./test.sh [quick|suites|windows|web|sanitize]" >&2
    exit 2
    ;;
esac
. "$(dirname "$0")/scripts/setup.sh"
install_missing test

# Every tool the tests use is installed above: a script test that would skip
# for want of one fails here instead.
export LAB8_REQUIRE_TOOLS=1

linux_build() {
  configure_project -DBUILD_TESTING=ON -DLAB8_BENCHMARKS=ON -DLAB8_WERROR=ON
  build_project
}

case $TIER in
  quick)
    "$ROOT/scripts/check_format.sh"
    linux_build
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" -LE suites
    ;;
  suites)
    linux_build
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" -L suites
    ;;
  windows)
    # The Linux build's frames are what the Windows build's must equal.
    linux_build
    "$ROOT/scripts/release.sh"
    bash "$ROOT/tests/release/dist.sh" "$ROOT"
    "$ROOT/scripts/windows_test.sh" "$BUILD"
    ;;
  web)
    linux_build
    bash "$ROOT/tests/web/page_suite.sh" "$BUILD"
    ;;
  sanitize)
    "$ROOT/scripts/sanitize.sh"
    "$ROOT/scripts/thread_sanitize.sh"
    ;;
  all)
    "$ROOT/scripts/check_format.sh"
    linux_build
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
    # The release into dist/ (the package, the Windows archives and
    # installers) and its check, then the Windows suites under Wine.
    "$ROOT/scripts/release.sh"
    bash "$ROOT/tests/release/dist.sh" "$ROOT"
    "$ROOT/scripts/windows_test.sh" "$BUILD"
    # The page in a real browser (the release above built it).
    bash "$ROOT/tests/web/page_suite.sh" "$BUILD"
    # The same suite again under AddressSanitizer and UBSan (build-asan/).
    "$ROOT/scripts/sanitize.sh"
    # The program under ThreadSanitizer, every thread at work at once for a
    # bounded storm (build-tsan/).
    "$ROOT/scripts/thread_sanitize.sh"
    ;;
esac
