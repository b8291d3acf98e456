#!/bin/bash
# Makes the benchmark's word list, if missing: every full form that Debian's Russian aspell
# dictionary expands to, in code page 1251 with CR LF, shuffled in a fixed order so that runs
# on different machines sort the same input.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/need_packages.sh"
data="$here/data"
out="$data/words.1251.txt"

[ -s "$out" ] && exit 0

need_packages aspell aspell-ru

mkdir -p "$data"
tmp=$(mktemp "$data/words.XXXXXX")
trap 'rm -f "$tmp"' EXIT

# shuf takes a byte stream, not a seed; awk's generator with a fixed seed gives an endless fixed
# stream without another package.
fixed_stream() {
    LC_ALL=C awk 'BEGIN { srand(20240601); for (;;) printf "%c", int(rand() * 256) }'
}

aspell -d ru --encoding=utf-8 dump master |
    aspell -l ru --encoding=utf-8 expand |
    tr ' ' '\n' | grep -v '^$' |
    iconv -f UTF-8 -t CP1251 |
    shuf --random-source=<(fixed_stream) |
    sed 's/$/\r/' >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
echo "$(wc -l <"$out") слов в $out"
