#!/bin/bash
# Writes the README's pictures from the real program under Xvfb: the main window typing with the
# popup and the on-screen keyboard (data/screenshot.png, and the help page's data/help/popup.png
# cut from it), the settings dialog
# (data/screenshot_params.png), the dictionary editor (data/screenshot_editor.png) and the main
# window again in a dark theme (data/screenshot_dark.png, the palette set by qt6ct, as on a
# desktop without a Qt theme of its own).
#   data/screenshots.sh [folder of the built program, default build/bin]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
built=${1:-$root/build/bin}
source "$root/tests/e2e/session.sh"  # e2e_run, e2e_cleanup

work=$(mktemp -d)
trap e2e_cleanup EXIT
cp "$built/velaris2" "$work/"
cp -r "$built/help" "$built/звуки" "$work/"
bash "$root/data/dictionary/make_starter.sh" "$work" >/dev/null
e2e_run 1  # in dictionary mode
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
# The help page's picture of the popup: the caret line and the popup under it.
convert "$root/data/screenshot.png" -crop 530x200+0+66 +repage "$root/data/help/popup.png"
echo "data/help/popup.png"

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
xdotool key Tab Tab Tab Tab  # past "Добавить", "Удалить" and the words to "Новое слово"
xdotool type --delay 60 "котор"
shot "$editor" screenshot_editor.png

# The main window in a dark theme: a new start with qt6ct's dark colours.
xdotool key --window "$editor" Escape
e2e_stop "$program"
mkdir -p "$work/config/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
    >"$work/config/qt6ct/qt6ct.conf"
QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/config" "$work/velaris2" >/dev/null 2>&1 &
program=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Веларис 2 - " | head -1)
xdotool windowmove "$window" 0 0
xdotool windowfocus --sync "$window"
sleep 1
xdotool type --delay 40 "Быстрый набор со словарём под курсором при"
shot "$window" screenshot_dark.png
