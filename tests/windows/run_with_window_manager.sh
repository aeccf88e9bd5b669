#!/usr/bin/env bash
# Runs a test program on a fresh virtual X screen under a window manager:
#   run_with_window_manager.sh WIDTHxHEIGHT DPI program [arguments]
# The X server (Xvfb) picks a free display number itself, so runs in parallel
# do not meet; openbox frames, places and maximises the windows as a desktop
# would. Exits 77, which CTest counts as skipped, where either is missing.
set -euo pipefail
size=$1 dpi=$2
shift 2
for program in Xvfb openbox; do
    if ! command -v "$program" > /dev/null; then
        echo "$program is not installed (scripts/setup.sh installs it): skipped" >&2
        exit 77
    fi
done

runtime=$(mktemp -d)
xvfb= openbox=
# Stops both servers whatever happened, and keeps the test's exit status.
cleanup() {
    local status=$?
    # Nothing of the test's own is said past here.
    exec 2> /dev/null
    for server in "$openbox" "$xvfb"; do
        [ -z "$server" ] && continue
        kill "$server" || true
        wait "$server" || true
    done
    rm -rf "$runtime"
    exit "$status"
}
trap cleanup EXIT

# Xvfb writes the display number it chose to the file once it takes clients.
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp 3> "$runtime/display" 2> "$runtime/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    kill -0 "$xvfb" 2> /dev/null || { cat "$runtime/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$runtime/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$runtime/display")

# openbox keeps its settings and cache under the runtime folder, not $HOME.
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config XDG_CACHE_HOME=$runtime/cache
openbox --sm-disable > "$runtime/openbox.log" 2>&1 &
openbox=$!

# The windows wait for the window manager's frame, so it need not be ready
# yet; the program fails if it never comes.
QT_QPA_PLATFORM=xcb "$@"
