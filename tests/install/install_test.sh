#!/bin/bash
# Installs a build into a temporary DESTDIR, validates the menu entry and the metainfo, then
# starts the installed program as a user would: its program folder appears in the user's data
# folder, seeded with the help, the sounds and the starter dictionary, and nothing is written
# under the prefix.
#   install_test.sh <build folder>
set -euo pipefail

build=${1:?build folder}
dest=$(mktemp -d)
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    rm -rf "$dest"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$dest" cmake --install "$build" --prefix /usr/local >/dev/null
prefix="$dest/usr/local"
for f in bin/velaris2 share/applications/example.velaris2.Velaris2.desktop share/metainfo/example.velaris2.Velaris2.metainfo.xml \
    share/icons/hicolor/scalable/apps/velaris2.svg share/icons/hicolor/48x48/apps/velaris2.png \
    share/man/man1/velaris2.1 share/velaris2/help/overview.htm share/velaris2/звуки/81.wav \
    share/velaris2/словари/config.ini share/velaris2/словари/Русский.txt; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$prefix/share/applications/example.velaris2.Velaris2.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/example.velaris2.Velaris2.metainfo.xml" ||
    fail "AppStream metainfo"

# The entry's Exec line, run as a user whose data folder is empty.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/example.velaris2.Velaris2.desktop")
[ "$exec_line" = velaris2 ] || fail "Exec line: $exec_line"
before=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
home="$dest/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="" QT_QPA_PLATFORM=offscreen PATH="$prefix/bin:$PATH" \
    "$exec_line" >/dev/null 2>&1 &
program=$!
folder="$home/.local/share/velaris2"
for _ in $(seq 150); do [ -s "$folder/configP.ini" ] && break; sleep 0.2; done
[ -s "$folder/configP.ini" ] || fail "the program folder was not made in $folder"
for f in help/overview.htm звуки/81.wav словари/config.ini словари/Русский.txt; do
    [ -e "$folder/$f" ] || fail "not seeded: $f"
done
kill "$program"; wait "$program" 2>/dev/null || true; program=""
after=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program wrote under the prefix"
echo "installed, validated, seeded $folder"
