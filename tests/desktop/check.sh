# shellcheck shell=bash
# Sourced by the desktop suites: one ok/FAIL line a check, failures counted.
FAILURES=0

check() { # check <name> <command...>
  local name=$1
  shift
  if "$@"; then
    echo "ok   $name"
  else
    echo "FAIL $name"
    FAILURES=$((FAILURES + 1))
  fi
}
