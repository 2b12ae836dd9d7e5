#!/usr/bin/env bash
# What scripts/windows.sh and scripts/web.sh share: SDL2, FreeType and
# libjpeg-turbo fetched as Debian's own source packages (with Debian's
# patches) through a private source list, the machine's apt configuration
# untouched, and the libraries built from them kept once per machine.
# Sourced; the caller sets DEPS_BUILD (where the sources and apt's lists go).
DEPS_SOURCES=(libsdl2 freetype libjpeg-turbo)

# The machine's Debian archive and release, read from its own apt sources,
# for a source-only list of our own.
debian_archive() {
  local uri
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk '$1 == "deb" && $2 !~ /^\[/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  fi
  [ -n "$uri" ] || {
    echo "no Debian archive in the machine's apt sources" >&2
    return 1
  }
  echo "$uri"
}

# apt-get with every list, cache and lock of its own under $DEPS_BUILD/apt.
private_apt() {
  local dir=$DEPS_BUILD/apt
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/sources" \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" \
    -o APT::Sandbox::User=root "$@"
}

fetch_sources() {
  local src=$DEPS_BUILD/src
  [ -f "$src/.fetched" ] && return 0
  local dir=$DEPS_BUILD/apt codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$dir/sources" "$dir/lists/partial" "$dir/cache/archives/partial" "$src"
  cat >"$dir/sources/debian-src.sources" <<SOURCES
Types: deb-src
URIs: $(debian_archive)
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  private_apt update >"$dir/update.log" 2>&1 || {
    cat "$dir/update.log" >&2
    return 1
  }
  (cd "$src" && private_apt source "${DEPS_SOURCES[@]}" >"$dir/source.log" 2>&1) || {
    cat "$dir/source.log" >&2
    return 1
  }
  touch "$src/.fetched"
}

# The unpacked tree of a source package (its name and version).
source_tree() {
  local tree
  tree=$(find "$DEPS_BUILD/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1)
  [ -n "$tree" ] || {
    echo "no source tree for $1 in $DEPS_BUILD/src" >&2
    return 1
  }
  echo "$tree"
}

# The source packages' names and versions, the first lines of a cache key.
source_versions() {
  local name
  for name in "${DEPS_SOURCES[@]}"; do basename "$(source_tree "$name")"; done
}

# The built libraries are kept once per machine, outside every clone, in
# one entry per target and key: the key is a hash of what went into them
# (the source packages' versions, the recipe, the toolchain), so a second
# clone reuses them and a changed recipe or a new Debian version builds a
# new entry.  An entry is built beside its place and moved there whole,
# with a list of its files' sums that is checked before every use: a
# partial or damaged entry is built again.
LAB8_CACHE=${LAB8_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lab8}

# Whether an entry is whole: its list is there and every file has its sum.
entry_whole() { # entry_whole <entry-dir>
  [ -s "$1/SHA256SUMS" ] && (cd "$1/prefix" && sha256sum --quiet --strict -c ../SHA256SUMS) >/dev/null 2>&1
}

# Prints the prefix of a cache entry, first running `<build...> <work-dir>`
# (which installs into <work-dir>/prefix) when the machine has no whole one.
cached_prefix() { # cached_prefix <group> <entry-name> <build command...>
  local group=$1 entry=$LAB8_CACHE/$1/$2
  shift 2
  mkdir -p "$LAB8_CACHE/$group" || return 1
  (
    # One clone builds an entry at a time; the others wait for it.
    flock 9 || exit 1
    entry_whole "$entry" && exit 0
    if [ -e "$entry" ]; then
      echo "the cached libraries in $entry are damaged: building them again" >&2
    fi
    rm -rf "$entry" "$entry.partial" && mkdir -p "$entry.partial/prefix" &&
      "$@" "$entry.partial" &&
      rm -rf "$entry.partial"/build-* &&
      (cd "$entry.partial/prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum) \
        >"$entry.partial/SHA256SUMS" &&
      mv -T "$entry.partial" "$entry"
  ) 9>"$entry.lock" >&2 || return 1
  echo "$entry/prefix"
}
