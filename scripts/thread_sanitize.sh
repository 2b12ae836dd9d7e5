#!/usr/bin/env bash
# Builds the program with ThreadSanitizer in build-tsan/ (the program only)
# and storms it with every thread at work: AT-SPI actions, tree walks and
# mouse clicks at once for a bounded time (TSAN_STORM_SECONDS, 40 by
# default), with the desktop's accessibility on.  Fails on any report but
# the libraries' own (tests/sanitize/tsan.supp, each entry with its reason).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-tsan"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAB8_TSAN=ON -DLAB8_WERROR=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD" -j "${SANITIZE_JOBS:-2}" --target lab8
bash "$ROOT/tests/sanitize/thread_storm.sh" "$BUILD" "${TSAN_STORM_SECONDS:-40}"
