#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the game and runs the
# whole test suite headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_packages "${PACKAGES[@]}"
build_game
cd "$BUILD_DIR"
ctest --output-on-failure
