#!/usr/bin/env bash
# Plays the real game under a virtual X display and takes the README's
# screenshots: the start window, and a small city loaded from
# docs/sample-city.txt in each overlay; then, on a 192 dpi screen, a corner
# of the same city with the building menu open. Run it after changing
# anything visible.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_packages "${PLAY_PACKAGES[@]}" xvfb xdotool imagemagick
build_game --target quillmere > /dev/null

out="$ROOT/docs/screenshots"
mkdir -p "$out"
display=:${SCREENSHOT_DISPLAY:-77}
# Sizes and positions in logical pixels; on a screen of scale x 96 dpi the game
# is drawn scale times larger, so they are multiplied by it. The game window
# opens at 1528 x 948 in the top-left corner, as there is no window manager
# to place it.
start_window="800 600"
game_window="1528 948"
# Where the buttons lie in those windows, from their top-left corner.
load_city_button="210 485"
top_bar_y=28
normal_overlay_x=330
type_overlay_x=806
neighbor_overlay_x=1283
map_centre="764 474"
right_edge="1520 474"
pause() { sleep 0.7; }

# Starts the game on a fresh virtual screen of scale x 96 dpi. The screen is
# 508 mm wide, so its density is exact and Qt's scale factor a whole number
# (the game takes the factor as it comes, 1.04 on Xvfb's default 100 dpi).
start_game() {
    scale=$1
    Xvfb "$display" -screen 0 "$((1920 * scale))x$((1200 * scale))x24" -dpi "$((96 * scale))" -nolisten tcp \
        > /dev/null 2>&1 &
    xvfb=$!
    sleep 1
    "$BUILD_DIR/windows/quillmere" &
    game=$!
    sleep 2
}
stop_game() {
    kill "$game" "$xvfb"
    wait "$game" "$xvfb" 2> /dev/null || true
}
# Logical to device pixels.
px() { for value in "$@"; do echo -n "$((value * scale)) "; done; }
# Shoots part of the screen's top: logical width and height, file name, and
# the left edge (0 if not given).
shoot() { import -window root -crop "$(($1 * scale))x$(($2 * scale))+$((${4:-0} * scale))+0" +repage "$out/$3.png"; }

runtime=$(mktemp -d)
xvfb=
trap 'kill "$xvfb" 2> /dev/null || true; rm -rf "$runtime"' EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$runtime

load_sample_city() {
    # Through the open dialog, typing its path.
    xdotool mousemove $(px $load_city_button) click 1
    pause
    xdotool type --delay 20 "$ROOT/docs/sample-city.txt"
    xdotool key Return
    sleep 1.5
    # One wheel notch out so the whole 10 x 10 map fits the window.
    xdotool mousemove $(px $map_centre) click 5
    pause
}

start_game 1
shoot $start_window start-window
load_sample_city
for overlay in "$normal_overlay_x game-normal" "$type_overlay_x game-type" "$neighbor_overlay_x game-neighbor"; do
    set -- $overlay
    xdotool mousemove $(px $1 $top_bar_y) click 1
    pause
    shoot $game_window "$2"
done
stop_game

start_game 2
load_sample_city
xdotool mousemove $(px $neighbor_overlay_x $top_bar_y) click 1
# The building menu slides in while the pointer rests at the right edge.
xdotool mousemove $(px $right_edge)
sleep 1.5
# The top right quarter of the window, so that it shows at full size.
shoot 764 474 game-192dpi 764
stop_game
echo "screenshots written to $out"
