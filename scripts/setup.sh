#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, then configure and
# build Release into build/.  Source it; it sets ROOT and BUILD.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libjpeg-dev libpng-dev
  libjpeg-turbo-progs fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox wmctrl imagemagick desktop-file-utils
  clang libclang-rt-14-dev valgrind
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

install_missing() {
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  echo "installing: $missing" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      sudo=(sudo -n)
    else
      echo "cannot install packages (not root, no sudo). Please run:" >&2
      echo "  apt-get install -y $missing" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq || true
  # shellcheck disable=SC2086
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends $missing
}

# --- The Windows program (test only: scripts/windows.sh, windows_test.sh) ----
# Debian's mingw-w64 cross compilers (posix threads), nasm for libjpeg-turbo's
# SIMD, dpkg-dev for apt-get source, and Wine 8 with its 32-bit half for the
# i686 program (the i386 architecture is added for it).
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  nasm dpkg-dev debian-archive-keyring zip unzip
  wine wine64 fonts-wine wine32:i386
)

install_windows_tools() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "adding the i386 architecture (for wine32)" >&2
    if [ "$(id -u)" -eq 0 ]; then
      dpkg --add-architecture i386
    elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      sudo -n dpkg --add-architecture i386
    else
      echo "cannot add it (not root, no sudo). Please run: dpkg --add-architecture i386" >&2
      exit 1
    fi
  fi
  local saved=("${PACKAGES[@]}")
  PACKAGES=("${WINDOWS_PACKAGES[@]}")
  install_missing
  PACKAGES=("${saved[@]}")
}
# --- end of the Windows block ---------------------------------------------------

build_project() {
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$BUILD" -j "$(nproc)"
}
