#!/usr/bin/env bash
# Plays the real game under a virtual X display and takes the README's
# screenshots: the start window, and a small city loaded from
# docs/sample-city.txt in each overlay. Run it after changing anything visible.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_packages "${PACKAGES[@]}" xvfb xdotool imagemagick
build_game > /dev/null

out="$ROOT/docs/screenshots"
mkdir -p "$out"
display=:${SCREENSHOT_DISPLAY:-77}
# Screen and window sizes in pixels; the game window opens at 1528 x 948 in
# the top-left corner, as there is no window manager to place it.
screen=1600x1000x24
start_window=800x600+0+0
game_window=1528x948+0+0
# Where the buttons lie in those windows, in pixels from their top-left corner.
load_city_button="210 485"
top_bar_y=28
normal_overlay_x=330
type_overlay_x=806
neighbor_overlay_x=1283
map_centre="764 474"
pause() { sleep 0.7; }

Xvfb "$display" -screen 0 "$screen" -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
runtime=$(mktemp -d)
trap 'kill "$xvfb" 2> /dev/null || true; rm -rf "$runtime"' EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$runtime
sleep 1

"$BUILD_DIR/windows/quillmere" &
game=$!
sleep 2
import -window root -crop "$start_window" "$out/start-window.png"

# Load the sample city through the open dialog, typing its path.
xdotool mousemove $load_city_button click 1
pause
xdotool type --delay 20 "$ROOT/docs/sample-city.txt"
xdotool key Return
sleep 1.5
# One wheel notch out so the whole 10 x 10 map fits the window.
xdotool mousemove $map_centre click 5
pause

shoot() {
    xdotool mousemove "$1" $top_bar_y click 1
    pause
    import -window root -crop "$game_window" "$out/$2.png"
}
shoot $normal_overlay_x game-normal
shoot $type_overlay_x game-type
shoot $neighbor_overlay_x game-neighbor

kill "$game"
echo "screenshots written to $out"
