#!/usr/bin/env bash
# Installs the game into a scratch prefix, validates its desktop entry and
# AppStream file, checks its icon in each size given after the two folders,
# and checks that the installed game starts and keeps running.
set -euo pipefail
build_dir=$1
root=$2
shift 2
icon_sizes=("$@")
[ ${#icon_sizes[@]} -gt 0 ] || { echo "no icon sizes given"; exit 1; }
app_id=org.quillmere.Quillmere
# How long the started game must stay up, in seconds.
run_seconds=3

rm -rf "$root"
cmake --install "$build_dir" --prefix "$root/usr" > /dev/null

desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
# The validator fails the file on any warning or error. The one warning
# allowed is url-homepage-missing, which newer validators give: the game has
# no public home page yet, and an invented address would send players
# nowhere. Any other warning or error still fails the test.
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
appstream_log="$root/appstream.log"
if ! appstreamcli validate --no-net "$metainfo" > "$appstream_log" 2>&1; then
    if grep -E '^[EW]: ' "$appstream_log" | grep -qv ': url-homepage-missing$' ||
        ! grep -Eq '^[EW]: ' "$appstream_log"; then
        echo "appstreamcli validate:"
        cat "$appstream_log"
        exit 1
    fi
fi

for size in "${icon_sizes[@]}"; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        { echo "not a PNG icon: $icon"; exit 1; }
done

log="$root/run.log"
# A desktop session provides a private runtime folder; without one Qt warns.
runtime="$root/runtime"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$root/usr/games/quillmere" > "$log" 2>&1 &
pid=$!
sleep "$run_seconds"
if ! kill -0 "$pid" 2> /dev/null; then
    echo "the installed game stopped within $run_seconds s:"
    cat "$log"
    exit 1
fi
kill "$pid"
wait "$pid" 2> /dev/null || true
# The offscreen platform cannot pass a window's size limits on, and says so
# whenever a laid-out window is shown; that line is the platform's, not the game's.
platform_note="This plugin does not support propagateSizeHints()"
if grep -vxF "$platform_note" "$log" > "$root/game-output.log"; then
    echo "the installed game wrote to its output:"
    cat "$root/game-output.log"
    exit 1
fi
echo "installed tree ok"
