#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (fuzzer, address and undefined
# sanitizers) in build-fuzz/ and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 60] [target...]
# Each run starts from the committed corpus (fuzz/corpus/<target>) and
# grows a working copy in build-fuzz/corpus/<target>; crashes land in
# build-fuzz/artifacts/.  Minimise a finding and commit it to the corpus.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-fuzz"
SECONDS_PER_TARGET=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(jpeg events)

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DLAB8_LIBFUZZER=ON -DLAB8_WERROR=OFF >/dev/null
build_targets=()
for t in "${TARGETS[@]}"; do build_targets+=("${t}_fuzzer"); done
cmake --build "$BUILD" -j 2 --target "${build_targets[@]}"

mkdir -p "$BUILD/artifacts"
status=0
for t in "${TARGETS[@]}"; do
  work="$BUILD/corpus/$t"
  mkdir -p "$work"
  log="$BUILD/$t.log"
  echo "== $t: ${SECONDS_PER_TARGET}s"
  # Headless: the events target draws into memory only.
  if ! env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=1 \
      LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0" \
      "$BUILD/fuzz/${t}_fuzzer" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/${t}-" \
      "$work" "$ROOT/fuzz/corpus/$t" >"$log" 2>&1; then
    echo "   $t FOUND A FAULT, see $log and $BUILD/artifacts/" >&2
    status=1
  fi
  grep -E "^Done [0-9]+ runs|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb" "$log" | sed 's/^/   /' || true
  echo "   corpus: $(find "$work" -type f | wc -l) files"
done
exit $status
