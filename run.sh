#!/usr/bin/env bash
# Set up, build and open the lab window.
set -euo pipefail
. "$(dirname "$0")/scripts/setup.sh"
install_missing
build_project
exec "$BUILD/lab8"
