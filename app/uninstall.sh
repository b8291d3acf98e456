#!/bin/bash
# Takes away what `cmake --install <build folder>` put under $DESTDIR: the files of its manifest,
# then the folders that install made, deepest first, each if it is empty now; folders that were
# there before the install stay.
#   uninstall.sh <build folder>
set -euo pipefail

build=${1:?build folder}
files="$build/install_manifest.txt"
folders="$build/install_manifest_folders.txt"
[ -f "$files" ] || { echo "Нечего удалять: нет $files (make install не выполнялся)" >&2; exit 1; }
destdir=${DESTDIR:-}
destdir=${destdir%/}
# The manifests hold paths without $DESTDIR, so another one would take files of another tree.
if [ -f "$folders" ]; then
    installed_into=$(head -1 "$folders")
    installed_into=${installed_into#DESTDIR=}
    if [ "$installed_into" != "$destdir" ]; then
        echo "Установка была в DESTDIR=\"$installed_into\": укажите тот же DESTDIR." >&2
        exit 1
    fi
fi

# CMake's manifest ends without a line break.
while IFS= read -r file || [ -n "$file" ]; do
    if [ -n "$file" ]; then rm -f -- "$destdir$file"; fi
done <"$files"
if [ -f "$folders" ]; then
    # A folder sorts after the folder it is in.
    tail -n +2 "$folders" | LC_ALL=C sort -r | while IFS= read -r dir; do
        if [ -n "$dir" ] && [ -d "$destdir$dir" ]; then
            rmdir --ignore-fail-on-non-empty -- "$destdir$dir"
        fi
    done
    rm -f -- "$folders"
fi
