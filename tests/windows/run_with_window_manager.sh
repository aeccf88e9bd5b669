#!/usr/bin/env bash
# Runs a test program on a fresh virtual X screen under a window manager:
#   run_with_window_manager.sh WIDTHxHEIGHT DPI program [arguments]
# With XFT_DPI set in the environment (and not 0), the screen also gets the
# Xft.dpi resource of that value, as a desktop sets it from its scaling.
# The X server (Xvfb) takes a free display number of its own, so runs in
# parallel do not meet; openbox frames, places and maximises the windows as a
# desktop would. The program gets a session bus of its own, as on a desktop:
# Qt's accessibility bridge looks for one on an X screen, and without one
# libdbus tries to start one through dbus-launch, failing and leaking where
# a machine id exists. Exits 77, which CTest counts as skipped, where any of
# the programs it needs is missing.
set -euo pipefail
size=$1 dpi=$2
shift 2
for program in Xvfb openbox dbus-run-session xrdb; do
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

# How long, in tenths of a second, each server may take to start, far longer
# than either takes even on a busy machine; one that quits is not waited for.
START_WAIT_TENTHS=600

# A display number far above the ones people and scripts pick by hand, tried
# afresh if another server holds it or takes it first. Xvfb writes the number
# to the file once it takes clients.
display=
for _ in $(seq 20); do
    candidate=$((1000 + RANDOM % 9000))
    [ -e "/tmp/.X$candidate-lock" ] && continue
    : > "$runtime/display"
    Xvfb ":$candidate" -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp \
        3> "$runtime/display" 2> "$runtime/xvfb.log" &
    xvfb=$!
    for _ in $(seq "$START_WAIT_TENTHS"); do
        [ -s "$runtime/display" ] && break
        kill -0 "$xvfb" 2> /dev/null || break
        sleep 0.1
    done
    if [ -s "$runtime/display" ]; then
        display=$candidate
        break
    fi
    kill "$xvfb" 2> /dev/null || true
    xvfb=
done
if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$runtime/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$display

# openbox keeps its settings and cache under the runtime folder, not $HOME.
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config XDG_CACHE_HOME=$runtime/cache
openbox --sm-disable --startup "touch $runtime/openbox-ready" > "$runtime/openbox.log" 2>&1 &
openbox=$!
# openbox runs the start-up command once it manages the screen; a window
# shown before that may never learn of its frame.
for _ in $(seq "$START_WAIT_TENTHS"); do
    [ -e "$runtime/openbox-ready" ] && break
    kill -0 "$openbox" 2> /dev/null || break
    sleep 0.1
done
if [ ! -e "$runtime/openbox-ready" ]; then
    echo "openbox did not start:" >&2
    cat "$runtime/openbox.log" >&2
    exit 1
fi
# Set once openbox holds its connection: an X server resets, dropping its
# resources, whenever its last client leaves. Read as it stands, without the
# C preprocessor xrdb would run by default.
if [ "${XFT_DPI:-0}" != 0 ]; then
    echo "Xft.dpi: $XFT_DPI" | xrdb -nocpp -merge
fi

# The game paints with QPainter alone, so Qt need not load OpenGL for its
# windows; Mesa's GLX, loaded for nothing, leaks a buffer on its first use
# that LeakSanitizer reports.
QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none dbus-run-session -- "$@"
