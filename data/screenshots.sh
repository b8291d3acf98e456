#!/bin/bash
# Writes the README's pictures from the real program under Xvfb: the main window typing with the
# popup and the on-screen keyboard (data/screenshot.png), the settings dialog
# (data/screenshot_params.png) and the dictionary editor (data/screenshot_editor.png).
#   data/screenshots.sh [folder of the built program, default build/bin]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
built=${1:-$root/build/bin}
source "$root/tests/e2e/session.sh"  # e2e_cyrillic_keys

work=$(mktemp -d)
server="" program=""
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
cp "$built/velaris2" "$work/"
cp -r "$built/help" "$built/звуки" "$work/"
touch "$work/portable"
bash "$root/data/dictionary/make_starter.sh" "$work" >/dev/null

Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
e2e_cyrillic_keys

# The first start writes the settings; the second starts in dictionary mode.
"$work/velaris2" >/dev/null 2>&1 &
program=$!
for _ in $(seq 100); do [ -s "$work/configP.ini" ] && break; sleep 0.2; done
kill "$program"; wait "$program" 2>/dev/null || true
sed -i "1s/^Clovar=[01]/Clovar=1/" "$work/configP.ini"
"$work/velaris2" >/dev/null 2>&1 &
program=$!
window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "Веларис 2 - " 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "no main window"; exit 1; }
xdotool windowmove "$window" 0 0
xdotool windowfocus --sync "$window"
sleep 1
shot() {  # the window given, into data/<name>
    sleep 1
    import -window "$1" "$root/data/$2"
    echo "data/$2"
}
xdotool type --delay 40 "Быстрый набор со словарём под курсором при"
shot "$window" screenshot.png

xdotool key Escape F9
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "Параметры поведения программы" | head -1)
shot "$dialog" screenshot_params.png
xdotool key --window "$dialog" Escape

xdotool windowfocus --sync "$window"
xdotool key F6
editor=$(timeout 20 xdotool search --sync --onlyvisible --name "Редактор словарей" | head -1)
xdotool windowfocus --sync "$editor"
eval "$(xdotool getwindowgeometry --shell "$editor")"
xdotool mousemove $((X + 60)) $((Y + 40)) click 1  # the first dictionary
sleep 2
xdotool mousemove $((X + 400)) $((Y + 82)) click 1  # "Новое слово"
xdotool type --delay 60 "котор"
shot "$editor" screenshot_editor.png
