#!/bin/bash
# Makes the keystroke benchmark's documents, if missing: real Russian text from Debian's
# fortunes-ru, UTF-8 as the text area holds it, its lines kept, repeated up to about 10 KB and
# about 10 MB (cut after a whole line). The files are read in a fixed order, so every machine
# types into the same text.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/need_packages.sh"
data="$here/data"
small="$data/fortunes_10k.txt"
large="$data/fortunes_10m.txt"

[ -s "$small" ] && [ -s "$large" ] && exit 0

pkg=fortunes-ru
need_packages "$pkg"

# The package's folder of Russian fortunes; each text file has an index (.dat) and a .u8 link.
dir=$(dpkg -L "$pkg" | grep '/fortunes/ru$' | head -n 1)
mapfile -t files < <(find "$dir" -maxdepth 1 -type f ! -name '*.dat' | LC_ALL=C sort)
if [ "${#files[@]}" -eq 0 ]; then
    echo "В пакете $pkg нет текстов в $dir" >&2
    exit 1
fi

mkdir -p "$data"
source_text=$(mktemp "$data/fortunes.XXXXXX")
tmp=$(mktemp "$data/text.XXXXXX")
trap 'rm -f "$source_text" "$tmp"' EXIT

# A "%" line separates two fortunes; in the document it becomes an empty line.
cat "${files[@]}" | sed 's/^%$//' >"$source_text"

# Whole lines of the text, read again from its start as often as needed, up to `limit` bytes.
make_text() {
    local limit=$1 out=$2
    local copies=$((limit / $(stat -c %s "$source_text") + 1))
    local inputs=()
    for ((i = 0; i < copies; i++)); do inputs+=("$source_text"); done
    LC_ALL=C awk -v limit="$limit" '{ n += length($0) + 1; if (n > limit) exit; print }' \
        "${inputs[@]}" >"$tmp"
    chmod 644 "$tmp"
    mv "$tmp" "$out"
    echo "$(wc -c <"$out") байт, $(wc -l <"$out") строк в $out"
}

make_text $((10 * 1024)) "$small"
make_text $((10 * 1024 * 1024)) "$large"
