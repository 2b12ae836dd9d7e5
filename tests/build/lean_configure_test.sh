#!/usr/bin/env bash
# The program alone configures with the tests off on a machine without
# GoogleTest or Google Benchmark (as run.sh and a package build do), and
# that build has the program and nothing of the tests or benchmarks.
# Usage: lean_configure_test.sh <build-dir>
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$ROOT/tests/desktop/check.sh"

# Asking for the benchmarks too: they must follow the tests off.
configure() {
  cmake -S "$ROOT" -B "$WORK/build" -DBUILD_TESTING=OFF -DLAB8_BENCHMARKS=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$WORK/configure.log" 2>&1
}
check "configures without GoogleTest and Google Benchmark" configure
[ "$FAILURES" -eq 0 ] || cat "$WORK/configure.log"
cmake --build "$WORK/build" --target help >"$WORK/targets" 2>&1
check "the build has the program" grep -qx '\.\.\. lab8' "$WORK/targets"
check "the build has no tests" bash -c "! grep -q '_test$\|_corpus$' '$WORK/targets'"
check "the build has no benchmarks" bash -c "! grep -q 'lab8_bench' '$WORK/targets'"

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
