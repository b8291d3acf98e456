#!/bin/bash
# Starter word frequencies: every word of the starter part of fortunes-ru, in lower case code
# page 1251, a tab and its count, CR LF. Letters are the completion's (A-Z, a-z, Ё, ё, А-я).
#   make_frequencies.sh <output file>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:?output file}
tmp=$(mktemp "$out.XXXXXX")
trap 'rm -f "$tmp"' EXIT
bash "$here/fortunes_part.sh" starter | iconv -c -f UTF-8 -t CP1251 |
    LC_ALL=C tr 'A-Z\300-\337\250' 'a-z\340-\377\270' |
    LC_ALL=C tr -c 'a-z\270\340-\377' '\n' | LC_ALL=C grep -av '^$' | LC_ALL=C sort | uniq -c |
    LC_ALL=C awk '{ printf "%s\t%s\r\n", $2, $1 }' >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
