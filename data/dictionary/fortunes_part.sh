#!/bin/bash
# Russian prose from Debian's fortunes-ru, UTF-8, split in two fixed parts: "starter" (13 of
# every 14 fortunes) counts the starter word frequencies; "heldout" (every 14th) is what the
# keystroke-saving figure is measured on, so the figure never meets text the program was made
# from. Fortunes are separated by empty lines in the output.
#   fortunes_part.sh starter|heldout
set -euo pipefail

part=${1:?starter or heldout}
pkg=fortunes-ru
dir=$(dpkg -L "$pkg" 2>/dev/null | grep '/fortunes/ru$' | head -n 1 || true)
if [ -z "$dir" ]; then
    echo "Нужен пакет $pkg: sudo apt-get install -y $pkg" >&2
    exit 1
fi
mapfile -t files < <(find "$dir" -maxdepth 1 -type f ! -name '*.dat' ! -name '*.u8' | LC_ALL=C sort)
# A "%" line ends a fortune; attribution lines ("-- author") are no prose.
cat "${files[@]}" | LC_ALL=C awk -v part="$part" '
    /^[[:space:]]*--/ { next }
    /^%$/ { n++; if ((n % 14 == 0) == (part == "heldout")) print ""; next }
    { if ((n % 14 == 0) == (part == "heldout")) print }'
