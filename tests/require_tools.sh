# shellcheck shell=bash
# Sourced by the script suites.  require_tools TOOL... returns when every
# tool is on PATH; otherwise the suite is skipped (exit 77, registered as
# CTest's skip code), or fails where all must be there: ./test.sh installs
# them and sets LAB8_REQUIRE_TOOLS=1.
SKIP_CODE=77

require_tools() {
  local tool missing=()
  for tool in "$@"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "${LAB8_REQUIRE_TOOLS:-0}" = 1 ]; then
    echo "FAIL: not installed: ${missing[*]} (scripts/setup.sh installs them)"
    exit 1
  fi
  echo "SKIP: not installed: ${missing[*]}"
  exit "$SKIP_CODE"
}

# require_programs FILE...: the build's programs the suite runs.  Without
# them it fails: a build that lacks them is broken, not a machine.
require_programs() {
  local file
  for file in "$@"; do
    [ -x "$file" ] || {
      echo "FAIL: no program at $file"
      exit 1
    }
  done
}

# require_python_module PYTHON MODULE PACKAGE: a module the suite's Python
# client imports, skipped or failed as a missing tool is.
require_python_module() {
  "$1" -c "import $2" 2>/dev/null && return 0
  if [ "${LAB8_REQUIRE_TOOLS:-0}" = 1 ]; then
    echo "FAIL: $3 is not installed (scripts/setup.sh installs it)"
    exit 1
  fi
  echo "SKIP: $3 is not installed"
  exit "$SKIP_CODE"
}
