#!/usr/bin/env bash
# Builds the program as a static web page on this Debian machine:
#   dist/lab8-web/   index.html, lab8.js, lab8.wasm and the licence of the
#                    fonts it carries (LICENSE-fonts.txt)
# Any static web server can serve the folder as it is; it needs no special
# headers (the page runs no threads).  Debian's emscripten builds it; SDL2,
# FreeType and libjpeg-turbo come from Debian's own source packages
# (scripts/debian_sources.sh), built with emcmake once per machine into
# ~/.cache/lab8/web-deps/.  The program's tree and the sources go under
# build-web/.
# Source it to get the functions only (tests/web/ does).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WEB_BUILD=${WEB_BUILD:-$ROOT/build-web}
WEB_JOBS=${WEB_JOBS:-$(nproc)}
WEB_DIST=${WEB_DIST:-$ROOT/dist}
DEPS_BUILD=$WEB_BUILD
. "$ROOT/scripts/debian_sources.sh"
# Debian's emscripten finds its node modules (acorn) there, whichever node
# runs it.  Its library cache is Debian's own, frozen and complete: EM_CACHE
# is left alone, as a new one would want to download what it lacks.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# Configures, builds and installs one CMake project static into the prefix.
web_dependency() { # web_dependency <name> <source-dir> <work-dir> <cmake options...>
  local name=$1 source=$2 work=$3
  shift 3
  local prefix=$work/prefix
  echo "web: building $name" >&2
  emcmake cmake -S "$source" -B "$work/build-$name" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
    >"$work/build-$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$WEB_JOBS" >>"$work/build-$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/build-$name.log" 2>&1 || {
    tail -30 "$work/build-$name.log" >&2
    return 1
  }
}

# SDL with what a page uses only (video on its software surface, events,
# timers: no renderer, no GL, none of the other subsystems); FreeType with
# the modules the carried TrueType faces need only (the TrueType driver,
# its tables and the anti-aliased renderer: ftinit then names no other,
# and the linker leaves them out) and without the compressed-font
# libraries; libjpeg-turbo without SIMD and with the sizes of wasm32's
# types given (its checks cannot run a test program).
web_dependencies() { # web_dependencies <work-dir>
  local work=$1 sdl freetype jpeg ftconfig=$1/build-freetype-config
  sdl=$(source_tree libsdl2) && freetype=$(source_tree freetype) &&
    jpeg=$(source_tree libjpeg-turbo) || return 1
  mkdir -p "$ftconfig" &&
    printf 'FT_USE_MODULE( %s )\n' 'FT_Driver_ClassRec, tt_driver_class' \
      'FT_Module_Class, sfnt_module_class' 'FT_Renderer_Class, ft_smooth_renderer_class' \
      >"$ftconfig/lab8_ftmodule.h" || return 1
  web_dependency sdl2 "$sdl" "$work" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF \
    -DSDL_OPENGLES=OFF -DSDL_FILE=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF &&
    web_dependency freetype "$freetype" "$work" \
      -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
      "-DCMAKE_C_FLAGS=-I$ftconfig -DFT_CONFIG_MODULES_H='<lab8_ftmodule.h>'" &&
    web_dependency jpeg "$jpeg" "$work" \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
      -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
}

web_deps_key() {
  {
    source_versions
    declare -f web_dependency web_dependencies
    emcc --version | head -n1
    cmake --version | head -n1
  } | sha256sum | cut -c1-16
}

# The libraries' prefix, built first where the machine has none.
web_deps_prefix() {
  local key
  fetch_sources && key=$(web_deps_key) || return 1
  cached_prefix web-deps "wasm32-$key" web_dependencies
}

# Configures and builds the page's tree.
build_page() { # build_page <build-dir> [cmake options...]
  local dir=$1
  shift
  local prefix
  prefix=$(web_deps_prefix) || return 1
  # A tree configured against another entry of the cache would go on
  # linking the libraries CMake found there: it is configured anew.
  if [ "$(cat "$dir/web-deps-prefix" 2>/dev/null)" != "$prefix" ]; then
    rm -f "$dir/CMakeCache.txt"
  fi
  emcmake cmake -S "$ROOT" -B "$dir" -DLAB8_WEB_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DLAB8_WERROR=ON -DLAB8_STATIC_LIBS=OFF -DBUILD_TESTING=OFF "$@" >/dev/null &&
    echo "$prefix" >"$dir/web-deps-prefix" || return 1
  cmake --build "$dir" -j "$WEB_JOBS" --target lab8
}

# The folder a teacher puts on the school's web server as it is.
pack_page() { # pack_page <build-dir> <out-dir>
  local dir=$1 out=$2
  rm -rf "$out" && mkdir -p "$out"
  cp "$dir/lab8.html" "$out/index.html"
  cp "$dir/lab8.js" "$dir/lab8.wasm" "$out/"
  cat "$ROOT/assets/fonts/LICENSE.txt" "$ROOT/assets/fonts/GPL-2.txt" >"$out/LICENSE-fonts.txt"
  touch -d '2000-01-01 00:00:00 UTC' "$out"/*
  echo "web: $out" >&2
}

web_main() {
  [ $# -eq 0 ] || {
    echo "usage: scripts/web.sh" >&2
    return 2
  }
  local address=(-ULAB8_PUBLISHER_URL)
  [ -z "${LAB8_PUBLISHER_URL:-}" ] || address=(-DLAB8_PUBLISHER_URL="$LAB8_PUBLISHER_URL")
  build_page "$WEB_BUILD/page" "${address[@]}"
  pack_page "$WEB_BUILD/page" "$WEB_DIST/lab8-web"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  web_main "$@"
fi
