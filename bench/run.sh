#!/bin/bash
# `make bench`: the word list (made once), a Release build of the benchmark, one run on the list.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"

"$here/prepare_words.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_BENCH=ON \
    -DVELARIS_TESTS=OFF -DVELARIS_GUI=OFF >/dev/null
# One job: the machine is shared with other builds, and a loaded machine blurs the figures.
ninja -C "$build" -j1 core_bench
"$build/bin/core_bench" "$here/data/words.1251.txt" "$@"
