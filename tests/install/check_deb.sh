#!/usr/bin/env bash
# Builds the .deb, unpacks it into a scratch root and checks that the files
# are where its desktop entry and AppStream file say, and that it depends on
# the Qt libraries and the font the game asks for.
set -euo pipefail
build_dir=$1
work=$2
app_id=org.quillmere.Quillmere

rm -rf "$work"
mkdir -p "$work/root"
(cd "$build_dir" && cpack -G DEB -B "$work" > "$work/cpack.log") ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
dpkg-deb -x "$deb" "$work/root"
root="$work/root"

desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
# Each check fails the test on its own: under set -e, a failing test on the
# left of && would let the script run on.
for installed in "$desktop" "$metainfo"; do
    [ -f "$installed" ] || { echo "not in the package: ${installed#"$root"}"; exit 1; }
done

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exec_name" ] || { echo "Exec=$exec_name is not in /usr/bin"; exit 1; }

icon_name=$(sed -n 's/^Icon=//p' "$desktop")
ls "$root"/usr/share/icons/hicolor/*/apps/"$icon_name".png > /dev/null ||
    { echo "Icon=$icon_name is not in the hicolor theme"; exit 1; }

launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] ||
    { echo "launchable $launchable is not installed"; exit 1; }
binary=$(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$metainfo")
[ -x "$root/usr/bin/$binary" ] || { echo "binary $binary is not installed"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt5widgets5 libqt5gui5 libqt5core5a fonts-comic-neue; do
    grep -q "$needed" <<< "$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done
echo "debian package ok: $(basename "$deb")"
