#!/usr/bin/env bash
# What the built game costs while the player only looks at the city: installs
# what bench/at_rest.py needs (Debian packages, through scripts/setup.sh) and
# runs it with the arguments given (bench/at_rest.sh --help).
set -euo pipefail
bench="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$bench/../scripts/setup.sh"

# The script's language; the X server, the window manager and xrdb to give the
# screen a desktop's Xft.dpi; a session bus as on a desktop; xdotool to play,
# and ImageMagick's import to find the buttons on the screen.
AT_REST_PACKAGES=(python3 xvfb openbox x11-xserver-utils dbus-daemon xdotool imagemagick)

install_packages "${AT_REST_PACKAGES[@]}"
exec python3 "$bench/at_rest.py" "$@"
