#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs the test suite there.  Script tests (a real X server,
# valgrind, minutes of wall time) are left to the normal run; set
# SANITIZE_EXCLUDE to a different ctest -E pattern to change that.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-asan"
EXCLUDE=${SANITIZE_EXCLUDE:-'_test$'}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLAB8_SANITIZE=ON -DLAB8_WERROR=ON >/dev/null
cmake --build "$BUILD" -j "${SANITIZE_JOBS:-2}"

# Leaks count as failures; the libraries' own lifetime caches are
# suppressed (each entry in the file says why).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0"
cd "$BUILD"
ctest --output-on-failure -j "${SANITIZE_JOBS:-4}" -E "$EXCLUDE"
