#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# in build-fuzz/ and runs each from its seed inputs in tests/fuzz/corpus/ for a short time.
#   scripts/fuzz.sh [SECONDS_EACH]    default 10; a finding stops the script with status 1
# New inputs a run finds go to build-fuzz/found/<target>/, never into the committed corpus;
# a crashing input is kept as build-fuzz/crashes/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
seconds=${1:-10}
jobs=$(nproc)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGAME_WERROR=ON -DGAME_FUZZ=ON -DGAME_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"

mkdir -p build-fuzz/crashes
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
for corpus in tests/fuzz/corpus/*/; do
    target=$(basename "$corpus")
    found=build-fuzz/found/$target
    mkdir -p "$found"
    echo "fuzzing $target for ${seconds}s"
    if ! "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="build-fuzz/crashes/$target-" -print_final_stats=1 "$found" "$corpus" \
        > "build-fuzz/$target.log" 2>&1; then
        tail -40 "build-fuzz/$target.log"
        echo "FAIL: $target found a fault; the input is in build-fuzz/crashes/" >&2
        exit 1
    fi
    grep "^Done" "build-fuzz/$target.log"
done
