#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the committed
# .clang-format makes of it, or when shellcheck warns about a tracked shell
# script.  Generated sources are left as their generators write them.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
GENERATED='^assets/icon\.cpp$'
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -Ev "$GENERATED")
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format differs from .clang-format: run clang-format -i on the files above" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format has them"

# Sourced files are followed from the script's own folder; notes and
# style hints are left to the author, warnings and errors fail.
mapfile -t scripts < <(git ls-files '*.sh')
if ! shellcheck --external-sources --source-path=SCRIPTDIR --severity=warning "${scripts[@]}"; then
  echo "shellcheck warns about the scripts above" >&2
  exit 1
fi
echo "shellcheck: ${#scripts[@]} scripts without a warning"
