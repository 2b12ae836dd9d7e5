#!/usr/bin/env bash
# Set up, build and open the lab window.  Installs and builds only what the
# program needs: no tests, benchmarks or their tools.
set -euo pipefail
. "$(dirname "$0")/scripts/setup.sh"
install_missing run
configure_project -DBUILD_TESTING=OFF
build_project --target lab8
exec "$BUILD/lab8"
