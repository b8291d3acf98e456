#!/bin/bash
# Starter word frequencies: every word of the starter part of fortunes-ru, in lower case code
# page 1251, a tab and its count, CR LF. Letters are the completion's (A-Z, a-z, Ё, ё, А-я).
# With a second file, also the starter pairs: each word, a tab, the word after it in the same
# sentence (the ranking breaks the context at ".", "!", "?", "…" and at an empty line, as it
# does while learning), a tab and their count; the 128 commonest after each word, so that the
# popup scans a bounded list of them.
#   make_frequencies.sh <frequencies file> [<pairs file>]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:?output file}
pairs=${2:-}
tmp=$(mktemp "$out.XXXXXX")
trap 'rm -f "$tmp"' EXIT
lower_cp1251() {
    bash "$here/fortunes_part.sh" starter | iconv -c -f UTF-8 -t CP1251 |
        LC_ALL=C tr 'A-Z\300-\337\250' 'a-z\340-\377\270'
}
lower_cp1251 |
    LC_ALL=C tr -c 'a-z\270\340-\377' '\n' | LC_ALL=C grep -av '^$' | LC_ALL=C sort | uniq -c |
    LC_ALL=C awk '{ printf "%s\t%s\r\n", $2, $1 }' >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
[ -n "$pairs" ] || exit 0

tmp=$(mktemp "$pairs.XXXXXX")
trap 'rm -f "$tmp"' EXIT
tab=$(printf '\t')
lower_cp1251 |
    LC_ALL=C awk '
        /^[[:space:]]*$/ { previous = ""; next }
        {
            gsub(/[.!?\205]/, " . ")
            gsub(/[^a-z\270\340-\377.]+/, " ")
            n = split($0, w, " ")
            for (i = 1; i <= n; i++) {
                if (w[i] == ".") { previous = ""; continue }
                if (previous != "") print previous " " w[i]
                previous = w[i]
            }
        }' | LC_ALL=C sort | uniq -c | LC_ALL=C awk '{ print $2 "\t" $3 "\t" $1 }' |
    LC_ALL=C sort -t "$tab" -k1,1 -k3,3nr -k2,2 |
    LC_ALL=C awk -F '\t' '
        $1 != last { last = $1; kept = 0 }
        ++kept <= 128 { printf "%s\t%s\t%s\r\n", $1, $2, $3 }' >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$pairs"
trap - EXIT
