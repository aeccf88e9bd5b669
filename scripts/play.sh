#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the game and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_packages "${PACKAGES[@]}"
build_game
exec "$BUILD_DIR/windows/quillmere" "$@"
