# shellcheck shell=bash
# Sourced: a plain static server (the page needs no headers) on a port of its
# own, serving <dir>; its pid in SERVER, its port in port, its log in
# $WORK/server.log.  <who> names the caller in the one line said on failure.
# shellcheck disable=SC2034 # the callers read SERVER and port
start_static_server() { # start_static_server <dir> <who>
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$WORK/server.log" 2>&1 &
  SERVER=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$WORK/server.log")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "$2: the static server did not start" >&2
  return 1
}
