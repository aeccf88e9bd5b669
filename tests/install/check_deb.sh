#!/usr/bin/env bash
# Builds the .deb, unpacks it into a scratch root and checks that the files
# are where its desktop entry and AppStream file say, that it depends on the
# Qt libraries and the font the game asks for, that its binary is hardened,
# and that lintian finds nothing in it beyond the tags overridden with a reason.
# Arguments: the build folder, a scratch folder, and the build's own (not
# stripped) game, whose symbols name its functions.
set -euo pipefail
build_dir=$1
work=$2
built_game=$3
app_id=org.quillmere.Quillmere
package=quillmere
games=/usr/games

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
[ -x "$root$games/$exec_name" ] || { echo "Exec=$exec_name is not in $games"; exit 1; }

icon_name=$(sed -n 's/^Icon=//p' "$desktop")
ls "$root"/usr/share/icons/hicolor/*/apps/"$icon_name".png > /dev/null ||
    { echo "Icon=$icon_name is not in the hicolor theme"; exit 1; }

launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] ||
    { echo "launchable $launchable is not installed"; exit 1; }
binary=$(sed -n 's/.*<binary>\(.*\)<\/binary>.*/\1/p' "$metainfo")
[ -x "$root$games/$binary" ] || { echo "binary $binary is not installed in $games"; exit 1; }

# The changelog is made from the AppStream release notes; its newest entry
# must be the package's own version.
version=$(dpkg-deb -f "$deb" Version)
newest=$(zcat "$root/usr/share/doc/$package/changelog.gz" | head -n 1)
[[ $newest == "$package ($version) "* ]] ||
    { echo "the changelog's newest entry is not version $version: $newest"; exit 1; }

# Debian's hardening, read from the packaged (stripped) binary: immediate
# binding and a read-only relocation table (full RELRO), a position-independent
# executable, the stack protector's failure handler, and stack-clash
# protection.
game="$root$games/$exec_name"
readelf -d -W "$game" > "$work/dynamic"
readelf -l -W "$game" > "$work/segments"
readelf -h -W "$game" > "$work/header"
readelf --dyn-syms -W "$game" > "$work/symbols"
objdump -d --no-show-raw-insn "$game" > "$work/code"
grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW' "$work/dynamic" ||
    { echo "the packaged game is not linked with -z now (no BIND_NOW)"; exit 1; }
grep -q GNU_RELRO "$work/segments" ||
    { echo "the packaged game has no RELRO segment"; exit 1; }
grep -Eq 'Type: +DYN' "$work/header" && grep -Eq '\(FLAGS_1\).* PIE' "$work/dynamic" ||
    { echo "the packaged game is not a position-independent executable"; exit 1; }
grep -q ' __stack_chk_fail' "$work/symbols" ||
    { echo "the packaged game has no stack protector (__stack_chk_fail)"; exit 1; }
# Stack-clash protection leaves no mark but its code: a function whose frame
# is larger than a page moves the stack pointer one page at a time and
# touches each page (GCC with an or, clang with a mov of zero), where without
# it one subtraction skips them all. The game has such a frame: the save's
# temporary name generator (a std::mt19937 on the stack, 5 KB). Were it the
# last one to go, this check would have nothing left to read.
awk '/sub +\$0x1000,%rsp$/ { page = 1; next }
     page && /(or|mov)[bwlq]? +\$0x0,\(%rsp\)$/ { probed = 1 }
     { page = 0 }
     END { exit !probed }' "$work/code" ||
    { echo "the packaged game does not probe its stack a page at a time (no -fstack-clash-protection)"
      exit 1; }
# Control-flow protection (-fcf-protection) starts every function that can be
# reached through a pointer with an endbr64 landing pad; main is one. The
# linker would also mark the binary IBT and SHSTK for the loader, but only
# when every object in it carries that mark, and the C library's start files
# (Scrt1.o, crti.o, crtn.o) of Debian 12, 13 and testing do not: none of
# their own binaries has it either (/usr/bin/ls, libc.so.6), and
# hardening-check says "no" for them all. The package's binary is the
# build's own, stripped.
objdump -d --no-show-raw-insn --disassemble=main "$built_game" > "$work/main"
grep -A1 '<main>:$' "$work/main" | grep -q 'endbr64$' ||
    { echo "the game's main does not start with endbr64 (no -fcf-protection)"; exit 1; }

# It must depend on the package of every Qt library the game links, by the
# name this release gives that package (Debian 13 renamed Qt 5's for its
# 64-bit time: libqt5core5t64 where Debian 12 has libqt5core5a), and on the
# font the game asks for.
depends=$(dpkg-deb -f "$deb" Depends)
qt_libraries=$(sed -n 's/.*(NEEDED).*\[\(libQt[^]]*\)\].*/\1/p' "$work/dynamic")
[ -n "$qt_libraries" ] || { echo "the packaged game links no Qt library"; exit 1; }
needed=(fonts-comic-neue)
for library in $qt_libraries; do
    owner=$(dpkg-query -S "*/$library" | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || { echo "no installed package holds $library"; exit 1; }
    needed+=("$owner")
done
for package in "${needed[@]}"; do
    grep -Eq "(^|, )$package( |,|$)" <<< "$depends" || { echo "Depends lacks $package: $depends"; exit 1; }
done

# Every tag lintian prints fails the test: errors and warnings must be mended,
# and an info or pedantic tag that is meant to stay goes, with its reason, in
# an overrides file installed as /usr/share/lintian/overrides/quillmere,
# which lintian then keeps quiet about (and reports when it no longer matches).
if ! lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" > "$work/lintian.log" 2>&1 ||
    grep -Eq '^[EWIPX]: ' "$work/lintian.log"; then
    echo "lintian --pedantic on $(basename "$deb"):"
    cat "$work/lintian.log"
    exit 1
fi
echo "debian package ok: $(basename "$deb")"
