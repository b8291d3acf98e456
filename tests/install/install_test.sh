#!/bin/bash
# Installs a build into a temporary DESTDIR, validates the menu entry and the metainfo, then
# starts the installed program as a user would: its program folder appears in the user's data
# folder, seeded with the help, the sounds and the starter dictionary, and nothing is written
# under the prefix. Installed again over itself and uninstalled, it leaves the tree as it found it.
#   install_test.sh <build folder> <version>
set -euo pipefail

build=${1:?build folder}
version=${2:?version}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
dest=$(mktemp -d)
program=""
server=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$dest"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A sanitizer build's leak check at exit runs in a task of its own, which a stop in the middle of
# it leaves spinning forever; leaks are the unit tests' business, not this run's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# No session bus to start by forking (a sanitizer build's forked child can hang for ever).
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/bus}"

# Not /usr/local, the usual default, so that the manual page shows it took the prefix given; a
# hyphen, which the page must escape.
root="$dest/root"
prefix_dir=/opt/velaris-2
prefix="$root$prefix_dir"
# Folders the system had before: they stay after uninstalling, even when left empty.
mkdir -p "$prefix/share/man/man1" "$prefix/bin"
touch "$prefix/bin/other-program"
tree_before=$(find "$root" | sort)
install_build() { DESTDIR="$root" cmake --install "$build" --prefix "$prefix_dir" >/dev/null; }
install_build
for f in bin/velaris2 share/applications/example.velaris2.Velaris2.desktop share/metainfo/example.velaris2.Velaris2.metainfo.xml \
    share/icons/hicolor/scalable/apps/velaris2.svg share/icons/hicolor/48x48/apps/velaris2.png \
    share/man/man1/velaris2.1.gz share/doc/velaris2/copyright share/doc/velaris2/changelog.gz \
    share/velaris2/help/overview.htm share/velaris2/звуки/81.wav \
    share/velaris2/словари/config.ini share/velaris2/словари/Русский.txt share/velaris2/сокращения.txt; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
page=$(zcat "$prefix/share/man/man1/velaris2.1.gz")
grep -qxF '.I /opt/velaris\-2/share/velaris2/' <<<"$page" || fail "the manual page does not name the prefix"
if grep -n /usr/local <<<"$page"; then fail "the manual page names /usr/local"; fi
grep -q "^\.TH .*\"Веларис 2 $version\"" <<<"$page" || fail "the manual page does not name version $version"
desktop-file-validate "$prefix/share/applications/example.velaris2.Velaris2.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/example.velaris2.Velaris2.metainfo.xml" ||
    fail "AppStream metainfo"

# The entry opens text files: its Exec line takes the file as a file manager gives it.
entry="$prefix/share/applications/example.velaris2.Velaris2.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "velaris2 %f" ] || fail "Exec line: $exec_line"
grep -qx 'MimeType=text/plain;' "$entry" || fail "no MimeType text/plain"
# The command line answers in Russian, without a display.
(export PATH="$prefix/bin:$PATH"; unset DISPLAY
 velaris2 --version | grep -qxF "Веларис 2, версия $version" || fail "--version"
 velaris2 --help | grep -q "^Использование: velaris2 \[ФАЙЛ\]" || fail "--help"
 status=0; velaris2 a.txt b.txt 2>/dev/null || status=$?
 [ "$status" = 2 ] || fail "two files: exit $status")

# The Exec line without a file, run as a user whose data folder is empty.
before=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
home="$dest/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="" QT_QPA_PLATFORM=offscreen PATH="$prefix/bin:$PATH" \
    ${exec_line% %f} >/dev/null 2>&1 &
program=$!
folder="$home/.local/share/velaris2"
for _ in $(seq 150); do [ -s "$folder/configP.ini" ] && break; sleep 0.2; done
[ -s "$folder/configP.ini" ] || fail "the program folder was not made in $folder"
for f in help/overview.htm звуки/81.wav словари/config.ini словари/Русский.txt сокращения.txt; do
    [ -e "$folder/$f" ] || fail "not seeded: $f"
done
kill "$program"; wait "$program" 2>/dev/null || true; program=""
after=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program wrote under the prefix"

# The Exec line with a file named as a file manager names it, relative to the folder the program
# starts in: on a virtual screen the window comes up showing that file (its name in the title).
mkdir -p "$dest/docs"
printf 'Привет из файла\r\n' | iconv -f UTF-8 -t CP1251 >"$dest/docs/письмо.txt"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$dest/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$dest/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$dest/display")"
cd "$dest/docs"
HOME="$home" XDG_DATA_HOME="" QT_QPA_PLATFORM=xcb PATH="$prefix/bin:$PATH" \
    ${exec_line/\%f/письмо.txt} >/dev/null 2>&1 &
program=$!
cd - >/dev/null
window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "Веларис 2 - письмо.txt" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "the file named on the Exec line was not opened"
kill "$program"; wait "$program" 2>/dev/null || true; program=""

# An upgrade installs over the same tree and makes no folder; uninstalling after it still takes
# away every file and folder the first install made, and only those.
install_build
# Told another tree, which holds the same paths (as the real system would), it refuses and takes
# nothing from there.
mkdir -p "$dest/other$prefix_dir/bin"
touch "$dest/other$prefix_dir/bin/velaris2"
if DESTDIR="$dest/other" bash "$source_dir/app/uninstall.sh" "$build" 2>/dev/null; then
    fail "uninstalled from another DESTDIR"
fi
[ -e "$dest/other$prefix_dir/bin/velaris2" ] || fail "a file of another tree was removed"
DESTDIR="$root" bash "$source_dir/app/uninstall.sh" "$build" || fail "uninstall"
tree_after=$(find "$root" | sort)
[ "$tree_before" = "$tree_after" ] ||
    fail "uninstalling did not restore the tree: $(diff <(echo "$tree_before") <(echo "$tree_after"))"
echo "installed, validated, seeded $folder, opened a file named on the Exec line, uninstalled"
