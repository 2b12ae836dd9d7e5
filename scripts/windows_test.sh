#!/usr/bin/env bash
# The Windows program's tests, under Wine, after scripts/windows.sh built
# both programs and their archives:
#  - what each archive holds;
#  - the unit and pixel suites cross-built for x86_64, run by ctest through
#    Wine (one persistent wineserver for the run keeps each start short);
#  - the headless window's frames of the Windows build byte for byte those
#    of the Linux build (<linux-build>/tests/lab8_frames);
#  - the real programs under Wine on a private Xvfb with openbox;
#  - both programs' accessible trees as MSAA and UIA clients see them;
#  - a school's own address built in (-DLAB8_PUBLISHER_URL);
#  - the installers: silent install, shortcuts, upgrade, silent removal,
#    on a 64-bit and a 32-bit machine;
#  - the same programs packed again give the same bytes.
#   scripts/windows_test.sh [linux-build-dir]
set -euo pipefail
. "$(dirname "$0")/windows.sh"
LINUX_BUILD=$(cd "${1:-$ROOT/build}" && pwd)
TESTS_BUILD=$WIN_BUILD/x86_64-tests

WORK=$(mktemp -d)
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs in a fresh prefix.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
export WINEPREFIX=$WORK/prefix
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 2' INT TERM HUP

FAILED=0
suite() { # suite <name> <command...>
  echo "== windows: $1"
  shift
  if "$@"; then
    echo "== ok"
  else
    echo "== FAILED"
    FAILED=$((FAILED + 1))
  fi
}

suite "the x86_64 archive" bash "$ROOT/tests/windows/package.sh" "$ROOT" \
  "$ROOT/dist/lab8-windows-x86_64.zip" x86_64
suite "the i686 archive" bash "$ROOT/tests/windows/package.sh" "$ROOT" \
  "$ROOT/dist/lab8-windows-i686.zip" i686

# A persistent server for the prefix (it needs the folder), then the
# prefix and its services, with no test's output to hold open (ctest waits
# for every process that has its pipe).
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i </dev/null >/dev/null 2>&1

suite "x86_64 build of the suites" \
  build_program x86_64 "$TESTS_BUILD" all -DBUILD_TESTING=ON -DCMAKE_CROSSCOMPILING_EMULATOR=wine
suite "unit and pixel suites under Wine" \
  ctest --test-dir "$TESTS_BUILD" --output-on-failure -j "$WIN_JOBS"
suite "frames of the Windows build are the Linux build's" \
  bash "$ROOT/tests/windows/frames_match.sh" "$LINUX_BUILD/tests/lab8_frames" \
  "$TESTS_BUILD/tests/lab8_frames.exe"
# The desktop suites start their own X server and their own prefix.
wineserver -k || true
# The programs as packed, stripped.
PROBE=$TESTS_BUILD/tests/lab8_taskbar_probe.exe
suite "the x86_64 program on a desktop" \
  bash "$ROOT/tests/windows/wine_desktop.sh" "$WIN_BUILD/stage-x86_64/lab8.exe" full "$PROBE" \
  "$TESTS_BUILD/lab8_uncarried.exe" "$TESTS_BUILD/tests/lab8_message_box_probe.exe"
suite "the i686 program on a desktop" \
  bash "$ROOT/tests/windows/wine_desktop.sh" "$WIN_BUILD/stage-i686/lab8.exe" brief "$PROBE"
# A screen reader's client on both programs, through MSAA and UI Automation.
MSAA_CLIENT=$TESTS_BUILD/tests/lab8_msaa_client.exe
for arch in x86_64 i686; do
  suite "the $arch program seen through MSAA and UI Automation" \
    bash "$ROOT/tests/windows/wine_accessibility.sh" "$WIN_BUILD/stage-$arch/lab8.exe" "$MSAA_CLIENT"
done
suite "the publisher's address option" \
  bash "$ROOT/tests/windows/publisher_url.sh" "$ROOT" "$WIN_BUILD" "$WIN_BUILD/stage-x86_64/lab8.exe"
# The same files as a higher version, for the upgrade.
suite "the installers under Wine" bash -c '
  . "$1/scripts/windows.sh" && pack_msi x86_64 "$WIN_BUILD/stage-x86_64" "$2/upgrade.msi" 1.0.1 &&
    bash "$1/tests/windows/installers.sh" "$1" "$1/dist/lab8-windows-x86_64.msi" "$WIN_BUILD/stage-x86_64" \
      "$1/dist/lab8-windows-i686.msi" "$WIN_BUILD/stage-i686" "$2/upgrade.msi"' _ "$ROOT" "$WORK"
# Packed again, a second later, from the same programs: the same bytes.
repacked_same() {
  local arch file
  for arch in x86_64 i686; do WIN_DIST=$WORK/repacked pack "$arch" 2>/dev/null || return 1; done
  for file in lab8-windows-{x86_64,i686}.{zip,msi}; do
    cmp "$ROOT/dist/$file" "$WORK/repacked/$file" || return 1
  done
}
sleep 1
suite "the zips and installers packed again are the same bytes" repacked_same

echo "== windows: $FAILED suite(s) failed"
[ "$FAILED" -eq 0 ]
