# shellcheck shell=bash
# Sourced by the script suites and benches: polling with a deadline, X client
# calls that cannot hang, and our own children ended for good.  Safe under
# set -e: ending a child that has already gone is no error.

# True once a child has ended (a zombie counts: its status is waiting).
ended() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ] || [ -z "$state" ]
}

# The parent of a process (the field after its state in /proc/<pid>/stat).
parent_of() { sed -n 's/.*) [A-Za-z] \([0-9]*\) .*/\1/p' "/proc/$1/stat" 2>/dev/null; }

# Ends one of our children: politely, then for good after 3 s.  A pid that
# is no longer our child (waited for already, another process's by now) is
# left alone.
end_process() {
  local pid=$1 tries=150
  [ -n "$pid" ] && [ "$(parent_of "$pid")" = $$ ] || return 0
  kill "$pid" 2>/dev/null || true
  while ((tries-- > 0)) && ! ended "$pid"; do sleep 0.02; done
  ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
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
