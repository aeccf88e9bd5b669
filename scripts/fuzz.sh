#!/usr/bin/env bash
# Builds the city file fuzzer with clang into build-fuzz/ and runs it for the
# given number of seconds (default 60); further arguments go to libFuzzer
# (e.g. -jobs=2 -workers=2). New interesting inputs collect in
# fuzz-corpus-run/ (git-ignored) beside the seed corpus in fuzz/corpus/; a
# crashing input is written there as crash-* and the run fails.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DURATION="${1:-60}"
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
WORK_CORPUS="$ROOT/fuzz-corpus-run"

cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_FUZZ=ON \
    -DBUILD_TESTING=OFF -DQUILLMERE_BENCHMARKS=OFF >/dev/null
cmake --build "$FUZZ_BUILD_DIR" --target fuzz_city_file -j "$(nproc)"

mkdir -p "$WORK_CORPUS"
# A single input that takes ten seconds is a hang worth reporting; leaks are
# checked after every input.
"$FUZZ_BUILD_DIR/fuzz/fuzz_city_file" \
    -max_total_time="$DURATION" -timeout=10 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$WORK_CORPUS/" \
    "${@:2}" "$WORK_CORPUS" "$ROOT/fuzz/corpus"
