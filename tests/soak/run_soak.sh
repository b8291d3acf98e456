#!/bin/bash
# Makes the soak's data once in <data folder> (the starter dictionary of about 1.43 million
# words, and Russian text from fortunes-ru), then runs the soak on it.
#   run_soak.sh <soak program> <keystrokes> <data folder>
set -euo pipefail

soak=${1:?soak program} keystrokes=${2:?keystrokes} data=${3:?data folder}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$data"
bash "$root/data/dictionary/make_starter.sh" "$data" >/dev/null
words="$data/словари/Русский.txt"
[ -s "$words" ] || { echo "FAIL: no starter dictionary in $data"; exit 1; }

text="$data/fortunes.txt"
if [ ! -s "$text" ]; then
    if ! dpkg-query -W -f='${Status}' fortunes-ru 2>/dev/null | grep -q 'ok installed'; then
        echo "FAIL: the soak needs the package fortunes-ru (make test installs it)"
        exit 1
    fi
    dir=$(dpkg -L fortunes-ru | grep '/fortunes/ru$' | head -n 1)
    # A "%" line separates two fortunes; in the text it becomes an empty line.
    find "$dir" -maxdepth 1 -type f ! -name '*.dat' | LC_ALL=C sort | xargs cat |
        sed 's/^%$//' >"$text.tmp"
    mv "$text.tmp" "$text"
fi
"$soak" "$keystrokes" "$words" "$text"
