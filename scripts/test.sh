#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the game and runs the
# whole test suite headless; then runs it again under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, and fuzzes the city file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_packages "${PACKAGES[@]}"
build_game
# A failing stage does not stop the later ones, so one run shows every
# failure; the script fails at the end if any stage did.
failed=0
(cd "$BUILD_DIR" && ctest --output-on-failure) || failed=1

# The same suite in a second build with the sanitizers: any report fails the
# test that caused it (-fno-sanitize-recover), leaks included.
ASAN_BUILD_DIR="${ASAN_BUILD_DIR:-$ROOT/build-asan}"
cmake -S "$ROOT" -B "$ASAN_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCHMARKS=OFF
cmake --build "$ASAN_BUILD_DIR" -j "$(nproc)"
(cd "$ASAN_BUILD_DIR" &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure) || failed=1

bash "$ROOT/scripts/fuzz.sh" "${QUILLMERE_FUZZ_SECONDS:-60}" || failed=1
exit "$failed"
