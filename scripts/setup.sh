#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, then configure and
# build Release into build/.  Source it; it sets ROOT and BUILD.
#   install_missing run    what building and running the program need
#   install_missing test   that and everything the tests use
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

RUN_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libxcb1-dev libxinerama-dev libwayland-dev libfreetype-dev libfontconfig-dev libjpeg-dev
  fonts-liberation fonts-dejavu-core
  # The teacher's notes as HTML, made at build time (docs/teacher_html.py).
  python3 python3-markdown
  # A native Wayland window: libdecor's title bar and close box (only a
  # Recommends), EGL/GLES and Mesa's drivers for SDL's renderer.
  libdecor-0-plugin-1-cairo libegl1 libgles2 libgl1-mesa-dri
)

# Accessibility through AT-SPI.  Build: the headers for the types of ATK,
# GLib and D-Bus (the libraries are opened at run time, none is linked).
# Run: the ATK bridge, opened only when the desktop's accessibility is on.
RUN_PACKAGES+=(
  libatk1.0-dev libglib2.0-dev libdbus-1-dev
  libatk-bridge2.0-0
)

# One group a line: add new test tools where they belong.
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev                             # unit tests, benchmarks
  fonts-dejavu-extra libjpeg-turbo-progs imagemagick        # font fallback, pictures
  xvfb xauth xdotool x11-utils openbox wmctrl               # a private desktop
  xserver-xephyr                                            # two monitors of different size
  clang libclang-rt-14-dev valgrind                         # sanitizers, fuzzing, memcheck
  clang-format shellcheck                                   # the format and script checks
  desktop-file-utils appstream appstream-util python3       # launcher, metainfo, icons
  debhelper dpkg-dev lintian man-db                         # the Debian package, man page
  at-spi2-core dbus-daemon dbus-bin python3-pyatspi         # a screen reader's view (AT-SPI)
  orca                                                      #   and the screen reader itself
  dbus-daemon dbus-bin dbus-x11 libdbus-1-dev               # session bus there or not (autolaunch)
  weston x11-xkb-utils libxss-dev                           # Wayland, a Russian layout, the screen saver
  sway grim                                                 # a tiling Wayland desktop, its screenshots
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix       # the Windows program: compilers,
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 nasm    #   resources, libjpeg-turbo's SIMD,
  debian-archive-keyring zip unzip                          #   its sources (apt-get source), zips,
  wine wine64 wine32:i386 fonts-wine                        #   and Wine to test it, 32-bit too
  wixl msitools                                             # the MSI installers (scripts/windows.sh)
  emscripten chromium                                       # the web page, a browser to test it in
)

missing_packages() { # missing_packages run|test
  local p list=("${RUN_PACKAGES[@]}")
  [ "$1" = test ] && list+=("${TEST_PACKAGES[@]}")
  for p in "${list[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
  # The browser suite's client comes from npm: Debian's where the machine's
  # Node.js brings none of its own (NodeSource's carries npm).
  if [ "$1" = test ] && ! command -v npm >/dev/null; then echo npm; fi
}

install_missing() { # install_missing run|test
  local missing
  missing=$(missing_packages "${1:?run or test}" | tr '\n' ' ')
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
  # 32-bit Wine (wine32:i386) needs the i386 architecture.
  if [[ " $missing" == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  "${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=600 || true
  # shellcheck disable=SC2086
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 $missing
}

configure_project() { # configure_project [cmake options...]
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

build_project() { # build_project [cmake --build options, e.g. --target lab8]
  cmake --build "$BUILD" -j "$(nproc)" "$@"
}
