#!/usr/bin/env bash
# Builds the Windows program on this Debian machine and packs it:
#   dist/lab8-windows-x86_64.zip and dist/lab8-windows-i686.zip,
# each one self-contained lab8.exe, a README.txt, the licence of the
# fonts it carries (LICENSE-fonts.txt) and the teacher's notes
# (teacher.html); and the installers dist/lab8-windows-x86_64.msi and
# dist/lab8-windows-i686.msi (wixl), the same files but README.txt.
#   scripts/windows.sh [x86_64] [i686]      (both when none is named)
# LAB8_PUBLISHER_URL=https://... in the environment builds a school's own
# address in (the footer, the version resource, the installer's entry).
# SDL2, FreeType and libjpeg-turbo are built static from Debian's own source
# packages (with Debian's patches), fetched with apt-get source through a
# private source list; the machine's apt configuration is not touched.
# The libraries are kept per machine (below); the program's trees and the
# sources go under build-windows/.
# Source it to get the functions only (scripts/windows_test.sh does).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WIN_BUILD=${WIN_BUILD:-$ROOT/build-windows}
WIN_JOBS=${WIN_JOBS:-$(nproc)}
WIN_DIST=${WIN_DIST:-$ROOT/dist}
DEPS_BUILD=$WIN_BUILD
. "$ROOT/scripts/debian_sources.sh"

# Configures, builds and installs one CMake project static into the prefix.
build_dependency() { # build_dependency <arch> <name> <source-dir> <work-dir> <cmake options...>
  local arch=$1 name=$2 source=$3 work=$4
  shift 4
  local prefix=$work/prefix
  echo "windows: building $name for $arch" >&2
  cmake -S "$source" -B "$work/build-$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/windows-$arch.cmake" -DLAB8_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
    >"$work/build-$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$WIN_JOBS" >>"$work/build-$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/build-$name.log" 2>&1 || {
    tail -30 "$work/build-$name.log" >&2
    return 1
  }
}

# Each step is checked: callers may run this where errexit is off.
build_dependencies() { # build_dependencies <arch> <work-dir>
  local arch=$1 work=$2 sdl freetype jpeg
  sdl=$(source_tree libsdl2) && freetype=$(source_tree freetype) &&
    jpeg=$(source_tree libjpeg-turbo) || return 1
  build_dependency "$arch" sdl2 "$sdl" "$work" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &&
    build_dependency "$arch" freetype "$freetype" "$work" \
      -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &&
    build_dependency "$arch" jpeg "$jpeg" "$work" \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON &&
    build_dependency "$arch" gtest /usr/src/googletest "$work" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF
}

deps_key() { # deps_key <arch>
  local arch=$1
  {
    source_versions
    dpkg-query -W -f='googletest ${Version}\n' googletest
    declare -f build_dependency build_dependencies
    cat "$ROOT/cmake/windows-$arch.cmake" "$ROOT/cmake/windows-toolchain.cmake"
    "$arch-w64-mingw32-gcc-posix" --version | head -n1
    nasm -v
    cmake --version | head -n1
  } | sha256sum | cut -c1-16
}

# The libraries' prefix for <arch>, built first where the machine has none.
deps_prefix() { # deps_prefix <arch>
  local arch=$1 key
  fetch_sources && key=$(deps_key "$arch") || return 1
  cached_prefix windows-deps "$arch-$key" build_dependencies "$arch"
}

# Configures and builds the program's tree for one architecture; extra
# arguments go to cmake (the tests' tree sets BUILD_TESTING=ON).
build_program() { # build_program <arch> <build-dir> <targets> [cmake options...]
  local arch=$1 dir=$2 targets=$3
  shift 3
  local prefix
  prefix=$(deps_prefix "$arch") || return 1
  cmake -S "$ROOT" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/windows-$arch.cmake" \
    -DLAB8_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DLAB8_WERROR=ON "$@" >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$dir" -j "$WIN_JOBS" --target $targets
}

# The teacher's archive: the stripped exe, the Russian README and the
# licence of the fonts the exe carries, with fixed dates so that the same
# sources give the same archive.
pack() { # pack <arch>
  local arch=$1
  local stage=$WIN_BUILD/stage-$arch zip=$WIN_DIST/lab8-windows-$arch.zip
  rm -rf "$stage"
  mkdir -p "$stage" "$WIN_DIST"
  # strip dates the PE header now unless told otherwise: the archive's date.
  SOURCE_DATE_EPOCH=946684800 "$arch-w64-mingw32-strip" -o "$stage/lab8.exe" "$WIN_BUILD/$arch/lab8.exe"
  # Notepad of every Windows version reads UTF-8 with a byte-order mark and
  # CRLF line ends.
  { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$ROOT/app/windows/README.txt"; } >"$stage/README.txt"
  cat "$ROOT/assets/fonts/LICENSE.txt" "$ROOT/assets/fonts/GPL-2.txt" | sed 's/$/\r/' \
    >"$stage/LICENSE-fonts.txt"
  cp "$WIN_BUILD/$arch/share/teacher.html" "$stage/teacher.html"
  touch -d '2000-01-01 00:00:00 UTC' "$stage"/*
  rm -f "$zip"
  (cd "$stage" && TZ=UTC zip -q -X -9 "$zip" lab8.exe README.txt LICENSE-fonts.txt teacher.html)
  echo "windows: $zip" >&2
  pack_msi "$arch" "$stage" "$WIN_DIST/lab8-windows-$arch.msi"
}

# A name-based UUID (RFC 4122, version 5) in the installer's own namespace.
msi_uuid() { # msi_uuid <name>
  python3 -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID("0849ADB2-0AF3-4DD1-A836-0DBC6A3DE371"), sys.argv[1])).upper())' "$1"
}

# The installer of one architecture from its staged files (app/windows/lab8.wxs).
# The product code follows the version and the architecture, so that a new
# version is a new product that replaces the old; the package code follows
# the files.  wixl draws the package code at random, dates the package now
# and writes its strings in the codepage WINDOWS_LANGUAGE names; msibuild
# then gives the database that codepage (1251) and the package its fixed
# code and the release's date: the same files give the same bytes.
pack_msi() { # pack_msi <arch> <stage-dir> <out.msi> [version, the project's when none]
  local arch=$1 stage=$2 msi=$3 version=${4:-} platform files product package date url
  [ -n "$version" ] || version=$(sed -n 's/^project(lab8 VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
  platform=$([ "$arch" = x86_64 ] && echo x64 || echo x86)
  date=$(sed -n 's/^set(LAB8_RELEASE_DATE \(.*\))$/\1/p' "$ROOT/CMakeLists.txt")
  url=$(sed -n 's/^LAB8_PUBLISHER_URL:STRING=//p' "$WIN_BUILD/$arch/CMakeCache.txt")
  cp "$ROOT/assets/lab8.ico" "$stage/lab8.ico"
  files=$(cd "$stage" && sha256sum lab8.exe teacher.html LICENSE-fonts.txt lab8.ico \
    "$ROOT/app/windows/lab8.wxs" | cut -c1-64 | tr '\n' ' ')
  product=$(msi_uuid "product $arch $version") && package=$(msi_uuid "package $arch $version $url $files") ||
    return 1
  rm -f "$msi"
  # wixl reads the sources relative to the folder it runs in.
  (cd "$stage" && WINDOWS_LANGUAGE=ru wixl -a "$platform" -D Version="$version" -D Arch="$platform" \
    -D PublisherUrl="$url" -D ProductCode="$product" -o "$msi" "$ROOT/app/windows/lab8.wxs") || return 1
  local fix=$WIN_BUILD/msi-fix-$arch
  rm -rf "$fix" && mkdir -p "$fix"
  printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$fix/_ForceCodepage.idt"
  WINDOWS_LANGUAGE=ru msiinfo export "$msi" _SummaryInformation | tr -d '\r' |
    awk -F'\t' -v code="{$package}" -v when="${date//-//} 00:00:00" '
      NR > 3 && $1 == 9 { $2 = code } NR > 3 && ($1 == 12 || $1 == 13) { $2 = when }
      { print (NR > 3 ? $1 "\t" $2 : $0) "\r" }' >"$fix/_SummaryInformation.idt"
  (cd "$fix" && WINDOWS_LANGUAGE=ru TZ=UTC msibuild "$msi" -i _ForceCodepage.idt _SummaryInformation.idt) ||
    return 1
  rm -f "$stage/lab8.ico"
  echo "windows: $msi" >&2
}

windows_main() {
  local arches=("$@")
  [ ${#arches[@]} -gt 0 ] || arches=(x86_64 i686)
  local arch
  for arch in "${arches[@]}"; do
    case $arch in
      x86_64 | i686) ;;
      *)
        echo "usage: scripts/windows.sh [x86_64] [i686]" >&2
        return 2
        ;;
    esac
    # A school's own address (LAB8_PUBLISHER_URL), or the default: never an
    # address left in the tree by an earlier run.
    local address=(-ULAB8_PUBLISHER_URL)
    [ -z "${LAB8_PUBLISHER_URL:-}" ] || address=(-DLAB8_PUBLISHER_URL="$LAB8_PUBLISHER_URL")
    build_program "$arch" "$WIN_BUILD/$arch" "lab8 lab8_teacher_notes" -DBUILD_TESTING=OFF "${address[@]}"
    pack "$arch"
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  windows_main "$@"
fi
