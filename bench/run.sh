#!/bin/bash
# `make bench`: the word list and the documents (made once), a Release build of the benchmarks,
# one run of each on that data.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
data="$here/data"

"$here/prepare_words.sh"
"$here/prepare_texts.sh"
"$here/prepare_layout_text.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_BENCH=ON \
    -DVELARIS_TESTS=OFF -DVELARIS_GUI=ON >/dev/null
# One job: the machine is shared with other builds, and a loaded machine blurs the figures.
nice ninja -C "$build" -j1 core_bench keystroke_bench document_bench editor_bench sound_bench \
    velaris_key_sounds ksr layout velaris_starter_dictionary
"$build/bin/core_bench" "$data/words.1251.txt" "$@"
echo
"$build/bin/keystroke_bench" "$data/words.1251.txt" "$data/fortunes_10k.txt" \
    "$data/fortunes_10m.txt"
echo
# A single run of the main pair, the keyboard pair or the spelling pair swings by a few per cent:
# five more of each, and their medians with the spread beside them.
near=$(mktemp)
for _ in 1 2 3 4 5; do
    KEYSTROKE_NEAR_PAIRS_ONLY=1 "$build/bin/keystroke_bench" "$data/words.1251.txt" \
        "$data/fortunes_10k.txt" "$data/fortunes_10m.txt" | grep '^FIGURE' >>"$near"
done
for figure in keystroke_on_vs_bare_10k:1.25 keystroke_osk_shown_vs_hidden:1.05 \
    keystroke_spell_on_vs_off:1.05; do
    awk -v name="${figure%:*}" '$2 == name { print $3 }' "$near" |
        sort -n | awk -v name="${figure%:*}" -v goal="${figure#*:}" '{ v[NR] = $1 } END {
        printf "FIGURE %s_median %.3f  (goal <= %s; runs %s to %s)\n", name, v[3], goal, v[1], v[5] }'
done
rm -f "$near"
echo
"$build/bin/document_bench" "$data/fortunes_10m.txt"
echo
"$build/bin/editor_bench" "$data/words.1251.txt"
echo
"$build/bin/sound_bench" "$build/bin/звуки"
echo
# Keystrokes saved, on the part of fortunes-ru the starter frequencies were not made from.
bash "$root/data/dictionary/fortunes_part.sh" heldout >"$data/heldout.txt"
"$build/bin/ksr" "$data/heldout.txt" "$build/shared-data/словари/Русский.txt" \
    --year "$data/fortunes_10m.txt"
echo
# Words typed on the wrong keyboard layout, on Russian manual pages full of English terms.
"$build/bin/layout" "$data/manpages_ru.txt" "$build/shared-data/словари/Русский.txt"
