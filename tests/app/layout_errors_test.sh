#!/usr/bin/env bash
# A window's description is checked when it is compiled: the clean one
# compiles, and each fault stops the build with its own message.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SOURCE="$ROOT/tests/app/layout_errors.cpp"
CXX=${CXX:-c++}
. "$ROOT/tests/desktop/check.sh"

compile() { "$CXX" -std=c++20 -fsyntax-only -I"$ROOT" "$@" "$SOURCE" 2>&1; }

check "the clean description compiles" compile
faults=(
  "FAULT_TYPO:no record of this name"
  "FAULT_TWICE:a record placed twice"
  "FAULT_UNPLACED:the order and the tables differ in their number of records"
  "FAULT_KIND:the record makes another kind of control"
  "FAULT_NAME:no record of this name"
  "FAULT_NOT_IN_ORDER:the record has no place in the creation order"
)
for fault in "${faults[@]}"; do
  macro=${fault%%:*}
  message=${fault#*:}
  stops() { ! out=$(compile "-D$macro") && grep -qF "$message" <<<"$out"; }
  check "$macro stops the build: $message" stops
done
[ "$FAILURES" -eq 0 ]
