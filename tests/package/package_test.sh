#!/bin/bash
# Builds the Debian package as `make deb` does, from a Release build of its own, and checks it
# without installing it: lintian finds no error, it holds what `make install` with prefix /usr
# holds and nothing else, its dependencies resolve on this system's release, and the program
# inside starts from the unpacked tree.
#   package_test.sh <source folder> <build folder> <version>
set -euo pipefail

source_dir=${1:?source folder}
build=${2:?build folder}
version=${3:?version}
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The Release build `make build` makes, then `make deb`'s packaging step.
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_TESTS=OFF \
    -DVELARIS_GUI=ON >/dev/null
cmake --build "$build" >/dev/null
rm -f "$build"/velaris2_*.deb
cmake --build "$build" --target package >/dev/null
package="$build/velaris2_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || fail "no $package: $(ls "$build"/*.deb 2>/dev/null)"

lintian --fail-on error "$package" >"$dest/lintian" 2>&1 || { cat "$dest/lintian"; fail "lintian reports errors"; }
grep -v '^running with root privileges' "$dest/lintian" || true

# Control fields.
field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = velaris2 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ "$(field Section)" = editors ] || fail "Section: $(field Section)"
description=$(field Description)
grep -q "Velaris 2 helps a typist" <<<"$description" || fail "no English description"
grep -q "Веларис 2 помогает наборщику" <<<"$description" || fail "no Russian description"
depends=$(field Depends)
for needed in libqt6widgets6 libsdl2-2.0-0 fonts-dejavu-core qt6-translations-l10n wamerican; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Every dependency is a package this release knows, and together they can be installed here.
for name in $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends"); do
    apt-cache show "$name" >/dev/null 2>&1 || fail "unknown package in Depends: $name"
done
apt-get install --simulate --no-install-recommends "$package" >"$dest/simulation" 2>&1 ||
    fail "Depends do not resolve: $(cat "$dest/simulation")"

# The files: those `make install` puts under /usr, with no folder of the build or the source
# written into any of them.
dpkg-deb --fsys-tarfile "$package" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/*$' | sort >"$dest/packaged"
DESTDIR="$dest/installed" cmake --install "$build" --prefix /usr >/dev/null
(cd "$dest/installed" && find . -mindepth 1 | sed 's|^\.||' | sort) >"$dest/installed.list"
diff "$dest/installed.list" "$dest/packaged" >&2 || fail "the package differs from make install"
for f in /usr/bin/velaris2 /usr/share/applications/example.velaris2.Velaris2.desktop \
    /usr/share/icons/hicolor/scalable/apps/velaris2.svg /usr/share/icons/hicolor/48x48/apps/velaris2.png \
    /usr/share/metainfo/example.velaris2.Velaris2.metainfo.xml /usr/share/man/man1/velaris2.1.gz \
    /usr/share/doc/velaris2/copyright /usr/share/doc/velaris2/changelog.gz \
    /usr/share/velaris2/help/overview.htm /usr/share/velaris2/звуки/81.wav \
    /usr/share/velaris2/словари/config.ini /usr/share/velaris2/словари/Русский.txt \
    /usr/share/velaris2/словари/Русский.txt.freq /usr/share/velaris2/словари/Русский.txt.pairs \
    /usr/share/velaris2/сокращения.txt; do
    grep -qxF "$f" "$dest/packaged" || fail "not in the package: $f"
done
if grep -v '^/usr/' "$dest/packaged" | grep -v '^/usr$'; then fail "files outside /usr"; fi
if grep '^/usr/local' "$dest/packaged"; then fail "files under /usr/local"; fi

dpkg-deb -x "$package" "$dest/root"
if grep -rlF -e "$(realpath "$build")" -e "$(realpath "$source_dir")" "$dest/root"; then
    fail "the package names the build or the source folder"
fi
zcat "$dest/root/usr/share/man/man1/velaris2.1.gz" | grep -qxF '.I /usr/share/velaris2/' ||
    fail "the manual page does not name /usr/share/velaris2/"
grep -qx 'Exec=velaris2 %f' "$dest/root/usr/share/applications/example.velaris2.Velaris2.desktop" ||
    fail "the desktop entry's Exec line"
if readelf --sections "$dest/root/usr/bin/velaris2" | grep -q '\.symtab'; then fail "the program is not stripped"; fi

# The program inside, on the system's libraries only.
out=$(env -u LD_LIBRARY_PATH -u DISPLAY "$dest/root/usr/bin/velaris2" --version) ||
    fail "the packaged program does not start"
[ "$out" = "Веларис 2, версия $version" ] || fail "--version: $out"
echo "$(basename "$package"): $(wc -l <"$dest/packaged") paths, Depends: $depends"
