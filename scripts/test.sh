#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the game and runs the
# whole test suite headless; then runs it again built against Qt 6, and under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and fuzzes
# the city file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# A failing stage does not stop the later ones, so one run shows every
# failure; the script fails at the end if any stage did. A function called
# before || runs with set -e switched off, so each stage chains its steps
# with && to stop at its own first failure.
failed=()

# Tests run as many at a time as the machine has cores (nproc); the slowest
# start first (their COST), so the others fill in beside them.
run_tests() {
    ctest --output-on-failure --parallel "$(nproc)" "$@"
}

normal_suite() {
    build_game && (cd "$BUILD_DIR" && run_tests)
}

# The same suite built against Qt 6. The benchmarks are measured with Qt 5
# and stay buildable there; this build leaves them out.
qt6_suite() {
    local dir="${QT6_BUILD_DIR:-$ROOT/build-qt6}"
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQT_MAJOR_VERSION=6 \
        -DQUILLMERE_BENCHMARKS=OFF &&
        cmake --build "$dir" -j "$(nproc)" &&
        (cd "$dir" && run_tests)
}

# The same suite in a second build with the sanitizers: any report fails the
# test that caused it (-fno-sanitize-recover), leaks included. Each check
# there runs several times slower, so the long random runs are shortened to
# what still reaches every kind of step: the sweep's small views, the
# monkey's actions and the crash test's kills. The plain build runs them at
# full length.
sanitizer_suite() {
    local dir="${ASAN_BUILD_DIR:-$ROOT/build-asan}"
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCHMARKS=OFF &&
        cmake --build "$dir" -j "$(nproc)" &&
        (cd "$dir" &&
            ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                QUILLMERE_SWEEP_VIEWS=${QUILLMERE_SWEEP_VIEWS:-60} \
                QUILLMERE_MONKEY_ACTIONS=${QUILLMERE_MONKEY_ACTIONS:-5000} \
                QUILLMERE_CRASH_KILLS=${QUILLMERE_CRASH_KILLS:-30} \
                run_tests)
}

fuzzing() {
    bash "$ROOT/scripts/fuzz.sh" "${QUILLMERE_FUZZ_SECONDS:-60}"
}

normal_suite || failed+=("the test suite")
qt6_suite || failed+=("the Qt 6 test suite")
sanitizer_suite || failed+=("the sanitizer suite")
fuzzing || failed+=("fuzzing")

if [ ${#failed[@]} -gt 0 ]; then
    echo "test.sh: failed: ${failed[*]}" >&2
    exit 1
fi
echo "test.sh: every stage passed"
