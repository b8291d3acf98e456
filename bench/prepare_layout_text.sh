#!/bin/bash
# Makes the layout benchmark's text, if missing: Debian's Russian manual pages (manpages-ru,
# every section), Russian prose full of commands, options, file names and English terms, as
# `man` shows them (UTF-8, no hyphenation or justification, which would split and space words).
# The pages are read in a fixed order, so every machine measures the same text.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/need_packages.sh"
data="$here/data"
text="$data/manpages_ru.txt"

[ -s "$text" ] && exit 0

need_packages manpages-ru man-db

mapfile -t pages < <(dpkg -L manpages-ru | grep '/man/ru/man[0-9]/.*\.gz$' | LC_ALL=C sort)
if [ "${#pages[@]}" -eq 0 ]; then
    echo "В пакете manpages-ru нет страниц" >&2
    exit 1
fi

mkdir -p "$data"
tmp=$(mktemp "$data/text.XXXXXX")
trap 'rm -f "$tmp"' EXIT
for page in "${pages[@]}"; do
    MANWIDTH=100 LANG=C.UTF-8 man --nh --nj -E UTF-8 -l "$page" 2>/dev/null | col -bx
done >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$text"
echo "$(wc -c <"$text") байт, $(wc -w <"$text") слов в $text"
