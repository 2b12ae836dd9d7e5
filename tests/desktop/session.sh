# Sourced by the desktop suites that start desktops of their own, one after
# another: a private X server (and window manager) per session, polling,
# and every child ended for good when the session or the suite ends.
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"

WORK=$(mktemp -d)
SESSION_PIDS=()

# True once a child has ended (a zombie counts: its status is waiting).
ended() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ] || [ -z "$state" ]
}

# Ends one of our children: politely, then for good after 3 s.
end_process() {
  local pid=$1 tries=30
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null
  while ((tries-- > 0)) && ! ended "$pid"; do sleep 0.1; done
  ended "$pid" || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# Polls a command every 0.05 s for up to <seconds> (however long it takes).
wait_for() { # wait_for <seconds> <command...>
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  while :; do
    "$@" && return 0
    ((${EPOCHREALTIME/./} < deadline)) || return 1
    sleep 0.05
  done
}

x() { timeout 10 "$@"; } # no X client call may hang the suite

# A child of the session, ended with it (last started, first ended).
session_child() { SESSION_PIDS+=("$1"); }

end_session() {
  local i
  for ((i = ${#SESSION_PIDS[@]} - 1; i >= 0; i--)); do end_process "${SESSION_PIDS[i]}"; done
  SESSION_PIDS=()
}

cleanup() {
  end_session
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 2' INT TERM HUP

# A private Xvfb of the given size; it picks a free display itself.
start_x() { # start_x <width> <height>
  rm -f "$WORK/display"
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  session_child $!
  exec 3>&-
  wait_for 10 test -s "$WORK/display" || {
    echo "FAIL: Xvfb did not start: $(cat "$WORK/xvfb.log")"
    return 1
  }
  export DISPLAY=:$(head -1 "$WORK/display")
  unset XAUTHORITY
}

wm_running() { x xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

start_openbox() {
  HOME=$WORK XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache \
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  session_child $!
  wait_for 10 wm_running || {
    echo "FAIL: openbox did not start: $(cat "$WORK/openbox.log")"
    return 1
  }
}
