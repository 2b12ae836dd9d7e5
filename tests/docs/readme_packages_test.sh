#!/usr/bin/env bash
# README's list of what run.sh installs is scripts/setup.sh's RUN_PACKAGES:
# every package of the one named in the other, and no other.
# Usage: readme_packages_test.sh <build-dir>
set -uo pipefail
: "${1:?usage: readme_packages_test.sh <build-dir>}"
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
. "$ROOT/tests/desktop/check.sh"

# The packages as setup.sh lists them (sourcing it only defines them).
from_setup() { (. "$ROOT/scripts/setup.sh" && printf '%s\n' "${RUN_PACKAGES[@]}") | sort -u; }
# The packages README's paragraph names, in backquotes.
from_readme() {
  awk '/^`run.sh` installs only/ {on = 1} on && /^$/ {exit} on' "$ROOT/README.md" | tr '\n' ' ' |
    grep -o '`[a-z0-9][a-z0-9.+-]*`' | tr -d '`' | grep -vx 'run.sh' | sort -u
}
check "README names every package run.sh installs, and no other" diff <(from_setup) <(from_readme)

echo "# $FAILURES failed"
[ "$FAILURES" -eq 0 ]
