# shellcheck shell=bash
# Sourced by the suites and benches that start desktops of their own, one
# after another or side by side: private X servers (with a window manager, a
# session bus, a Wine prefix) and every child ended for good, last started
# first, when the session or the suite ends.
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
. "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

WORK=$(mktemp -d)
# What ends the session, last first: our children's pids, and functions
# that end what is no child of ours (a suite's own instances, a wineserver).
SESSION_ENDS=()

# A child of the session, ended with it.
session_child() { SESSION_ENDS+=("$1"); }
# A function called when the session ends, in its turn among the children.
session_at_end() { SESSION_ENDS+=("$1"); }

# A child (or function) the suite has ended or waited for itself.
session_forget() {
  local i
  for i in "${!SESSION_ENDS[@]}"; do
    [ "${SESSION_ENDS[i]}" != "$1" ] || unset 'SESSION_ENDS[i]'
  done
  SESSION_ENDS=("${SESSION_ENDS[@]}")
}

# Ends one child of the session before the session ends.
end_child() {
  end_process "$1"
  session_forget "$1"
}

end_session() {
  local i end
  for ((i = ${#SESSION_ENDS[@]} - 1; i >= 0; i--)); do
    end=${SESSION_ENDS[i]}
    if [[ $end =~ ^[0-9]+$ ]]; then end_process "$end"; else "$end" || true; fi
  done
  SESSION_ENDS=()
}

cleanup() {
  end_session
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 2' INT TERM HUP

# Assistive technology's own corner of the session: no bus or bridge
# address of the caller's, and a HOME of its own under WORK (the
# accessibility switch's setting and a screen reader's persist there).
private_accessibility_home() {
  unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
  export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_CACHE_HOME=$WORK/home/cache
  export XDG_DATA_HOME=$WORK/home/data XDG_RUNTIME_DIR=$WORK/runtime
  mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
  export LC_ALL=C.UTF-8
}

# A private Xvfb of the given size; it picks a free display itself.  Each
# one started has its own display and log file; DISPLAY names the last.
X_SERVERS=0
start_x() { # start_x <width> <height>
  local name=x$((++X_SERVERS))
  exec 3>"$WORK/$name.display"
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset >"$WORK/$name.log" 2>&1 &
  session_child $!
  exec 3>&-
  wait_for 10 test -s "$WORK/$name.display" || {
    echo "FAIL: Xvfb did not start: $(cat "$WORK/$name.log")"
    return 1
  }
  DISPLAY=:$(head -1 "$WORK/$name.display")
  export DISPLAY
  unset XAUTHORITY
}

# Xephyr in a window of the X server DISPLAY names, with its own options
# (the screens it has: +xinerama -screen 1024x600 -screen 1920x1080 for two
# monitors of different size, which Xvfb cannot have); DISPLAY names it.
start_xephyr() { # start_xephyr <Xephyr options...>
  local name=x$((++X_SERVERS))
  exec 3>"$WORK/$name.display"
  Xephyr -displayfd 3 "$@" -nolisten tcp -noreset >"$WORK/$name.log" 2>&1 &
  session_child $!
  exec 3>&-
  wait_for 10 test -s "$WORK/$name.display" || {
    echo "FAIL: Xephyr did not start: $(cat "$WORK/$name.log")"
    return 1
  }
  DISPLAY=:$(head -1 "$WORK/$name.display")
}

# An X server and nothing else, as a bare X session is: no window manager,
# no session bus, no runtime folder; a home of the session's own.
start_bare_x() { # start_bare_x <width> <height>
  start_x "$1" "$2" || return 1
  unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
  export HOME=$WORK
}

wm_running() { x xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# openbox on DISPLAY, with a home of its own.
start_openbox() {
  HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache \
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  session_child $!
  wait_for 10 wm_running || {
    echo "FAIL: openbox did not start: $(cat "$WORK/openbox.log")"
    return 1
  }
}

# The benches' two sessions side by side, each under openbox, the second's
# desktop asking for twice the scale: their displays in DISPLAY_1X and
# DISPLAY_2X.
# shellcheck disable=SC2034 # the benches that source this read them
start_bench_sessions() {
  start_x 2560 1600 && start_openbox || return 1
  DISPLAY_1X=$DISPLAY
  start_x 2560 1600 || return 1
  x xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t192\n'
  start_openbox || return 1
  DISPLAY_2X=$DISPLAY
}

# A session bus daemon of our own: its pid in BUS_PID, its address in
# SESSION_BUS.
start_bus() {
  rm -f "$WORK/bus" "$WORK/bus.address"
  dbus-daemon --session --nofork --address="unix:path=$WORK/bus" --print-address=4 \
    4>"$WORK/bus.address" >/dev/null 2>&1 &
  BUS_PID=$!
  session_child "$BUS_PID"
  wait_for 5 test -s "$WORK/bus.address" || {
    echo "FAIL: dbus-daemon did not start"
    return 1
  }
  # shellcheck disable=SC2034 # for the suites
  SESSION_BUS=$(head -n1 "$WORK/bus.address")
}

# A Wine prefix of its own, with one persistent server for it (each start
# of a program is then short), ended with the session; one at a time.
end_wine() { [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null; }
start_wine() { # start_wine <prefix dir>
  session_forget end_wine
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d"
  mkdir -p "$WINEPREFIX"
  session_at_end end_wine
  wineserver -p
  wineboot -i </dev/null >"$WORK/wineboot.log" 2>&1
}

# sway, a tiling Wayland compositor, headless and drawn in software, as an
# unprivileged user (it refuses to run as root), with no input devices and
# no X server.  Its folder (runtime, home, configuration) is one nobody may
# enter, apart from WORK; WAYLAND_DISPLAY and SWAYSOCK name it once it runs.
SWAY_DIR=
end_sway_dir() { [ -z "$SWAY_DIR" ] || rm -rf "$SWAY_DIR"; }
sway_ready() {
  local socket
  socket=$(ls "$SWAY_DIR"/run/sway-ipc.*.sock 2>/dev/null | head -1)
  [ -n "$socket" ] && [ -n "$(ls "$SWAY_DIR"/run/wayland-*.lock 2>/dev/null)" ] || return 1
  export SWAYSOCK=$socket
  WAYLAND_DISPLAY=$(basename "$(ls "$SWAY_DIR"/run/wayland-*.lock | head -1)" .lock)
  export WAYLAND_DISPLAY
  swaymsg -t get_version >/dev/null 2>&1
}
start_sway() { # start_sway <width> <height>
  if [ -z "$SWAY_DIR" ]; then
    SWAY_DIR=$(mktemp -d)
    session_at_end end_sway_dir
  fi
  rm -rf "${SWAY_DIR:?}"/* && mkdir -m 700 "$SWAY_DIR/run"
  printf '%s\n' "xwayland disable" "output HEADLESS-1 mode ${1}x${2}" >"$SWAY_DIR/config"
  chown -R nobody: "$SWAY_DIR"
  setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin \
    HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_DIR/run" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$SWAY_DIR/config" \
    >"$WORK/sway.log" 2>&1 &
  session_child $!
  export XDG_RUNTIME_DIR=$SWAY_DIR/run
  wait_for 10 sway_ready || {
    echo "FAIL: sway did not start: $(tail -5 "$WORK/sway.log")"
    return 1
  }
}
