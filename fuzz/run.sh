#!/bin/bash
# Builds the fuzz targets with clang and runs each: first over its committed corpus (every input
# that ever mattered, so a crash found once stays found), then for the seconds given, starting
# from that corpus. New inputs go to build-fuzz/corpus/, crashes to build-fuzz/crashes/.
#   fuzz/run.sh <seconds per target>
set -euo pipefail

seconds=${1:?seconds per target}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

CXX=clang++-14 CC=clang-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELARIS_FUZZ=ON -DVELARIS_TESTS=OFF -DVELARIS_GUI=OFF >/dev/null
cmake --build "$build" --target fuzz_targets

for corpus in "$root"/fuzz/corpus/*/; do
    target=$(basename "$corpus")
    found="$build/corpus/$target"
    mkdir -p "$found" "$build/crashes"
    echo "== $target: $(ls "$corpus" | wc -l) committed inputs, then ${seconds} s"
    if ! "$build/bin/$target" -runs=0 -artifact_prefix="$build/crashes/$target-" "$corpus" \
        >"$build/replay.log" 2>&1; then
        tail -40 "$build/replay.log"
        echo "FAIL: $target fails on its committed corpus"
        exit 1
    fi
    options=(-max_len=4096)
    # Repeated entries of learned and starter files cost time only in long files; such a file
    # read in quadratic time runs past the timeout.
    [ "$target" = learned_fuzz ] && options=(-max_len=1048576 -timeout=20)
    "$build/bin/$target" -max_total_time="$seconds" "${options[@]}" -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" "$found" "$corpus" 2>&1 |
        grep -E "^stat::number_of_executed_units|ERROR|SUMMARY|Test unit written" || true
    # grep hides libFuzzer's exit status: a crash leaves its input behind.
    if ls "$build/crashes/$target-"* >/dev/null 2>&1; then
        echo "FAIL: $target crashed; the input is in $build/crashes/"
        exit 1
    fi
done
