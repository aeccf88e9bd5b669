#!/usr/bin/env bash
# Lists what the game and its tests need (Debian packages of Debian 12, 13 or
# testing), installs what is missing and builds into build/. Sourced by play.sh and
# test.sh; safe to run again.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# Packages are installed without their recommendations, so every program a
# script, CMake or a test runs is listed here by the package that brings it.
# Every name is one that Debian 12, 13 and testing all have: where a package carries
# its release's version in its name, the release-independent name that
# depends on it is used instead (libclang-rt-dev, not libclang-rt-14-dev).

# What building and playing the game needs (play.sh).
PLAY_PACKAGES=(
    # compilers, make, binutils, CMake
    build-essential cmake pkg-config
    # Qt 5 Widgets, with moc, uic and rcc
    qtbase5-dev qtbase5-dev-tools
    # the font the game asks for
    fonts-comic-neue
)

# What the tests need beside it (test.sh).
TEST_PACKAGES=(
    # the same against Qt 6, for the suite's second build (libgl-dev for Qt 6's Gui)
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # the benchmarks, built with the tests so that they stay buildable
    libbenchmark-dev
    # the install tests: desktop-file-validate, appstreamcli, dpkg-deb and
    # dpkg-shlibdeps, and file, which CPack needs to find the libraries to depend on
    desktop-file-utils appstream dpkg-dev file
    # the package test: lintian, which checks the .deb against Debian Policy
    lintian
    # the fuzzer (clang with libFuzzer and the sanitizers' runtime)
    clang libclang-rt-dev
    # the windows on a real X screen under a window manager (test_screen_fit):
    # a virtual X server and openbox, and a session bus of their own with the
    # desktop's accessibility bus, and xrdb to give the screen a desktop's
    # Xft.dpi
    xvfb openbox dbus-daemon at-spi2-core x11-xserver-utils
)

install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # sudo starts apt-get with a clean environment, so the setting that keeps
    # apt from stopping to ask goes in through env.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
    "${apt[@]}" update -qq
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures build/ and builds it, all of it or what the arguments name
# (--target quillmere). Chained with && so that it fails at the first failing
# step even where the caller tests its result, which switches set -e off
# inside it.
build_game() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
        cmake --build "$BUILD_DIR" -j "$(nproc)" "$@"
}
