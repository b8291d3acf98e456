#!/bin/bash
# A starter dictionary for a program folder that has none: the full-form Russian word list that
# Debian's aspell-ru expands to, in code page 1251 with CR LF, sorted as the program sorts, and a
# catalogue naming it as the default. An existing catalogue is never touched. Beside the word
# file, its starter frequencies ("Русский.txt.freq": each word of Russian prose from Debian's
# fortunes-ru, lower case, with its count) and starter pairs ("Русский.txt.pairs": a word, the
# word after it, their count), which the popup ranks by before it learns.
#   make_starter.sh <program folder>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
folder=${1:?program folder}
catalogue="$folder/словари/config.ini"
words="$folder/словари/Русский.txt"

make_frequencies() {
    [ -e "$words.freq" ] && [ -e "$words.pairs" ] && return 0
    # An existing frequencies file stays as it is; the pairs come from the same prose.
    local freq="$words.freq" spare=""
    if [ -e "$freq" ]; then
        spare=$(mktemp)
        freq=$spare
    fi
    bash "$here/make_frequencies.sh" "$freq" "$words.pairs" ||
        echo "Начальные частоты слов не созданы: подсказка будет учиться с нуля"
    [ -z "$spare" ] || rm -f "$spare"
}

if [ -e "$catalogue" ]; then
    [ -e "$words" ] && make_frequencies
    exit 0
fi

if ! command -v aspell >/dev/null || ! aspell -d ru dump master </dev/null >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Для начального словаря нужен пакет aspell-ru: sudo apt-get install -y aspell aspell-ru"
        exit 0
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq aspell aspell-ru >/dev/null
fi

mkdir -p "$folder/словари"
tmp=$(mktemp "$words.XXXXXX")
# The program sorts on loading; a sorted file only saves it work.
aspell -d ru --encoding=utf-8 dump master | aspell -l ru --encoding=utf-8 expand |
    tr ' ' '\n' | grep -v '^$' | LC_ALL=C.UTF-8 sort -u |
    iconv -f UTF-8 -t CP1251 | sed 's/$/\r/' >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$words"
printf '0|\xd0\xf3\xf1\xf1\xea\xe8\xe9|\xf1\xeb\xee\xe2\xe0\xf0\xe8\\\xd0\xf3\xf1\xf1\xea\xe8\xe9.txt|1|\r\n' >"$catalogue"
make_frequencies
echo "Начальный словарь: $(wc -l <"$words") слов в $words"
