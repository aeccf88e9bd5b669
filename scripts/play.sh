#!/usr/bin/env bash
# Sets up what playing needs on a fresh Debian machine, builds the game and
# starts it. The test tools come with test.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_packages "${PLAY_PACKAGES[@]}"
build_game --target quillmere
exec "$BUILD_DIR/windows/quillmere" "$@"
