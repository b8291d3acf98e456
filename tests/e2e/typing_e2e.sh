#!/bin/bash
# The real program under Xvfb, typed at with xdotool: a word taken from the popup with the
# spacing rules applied, saved with Ctrl+S through the real save dialog, the file compared.
#   typing_e2e.sh <folder of the built program>
set -euo pipefail

built=${1:?folder of the built program}
work=$(mktemp -d)
cleanup() {
    [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
    [ -n "${server:-}" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A program folder of its own: the program, its help, settings with the dictionary on, one
# dictionary.
cp "$built/velaris2" "$work/"
mkdir -p "$work/словари"
printf 'пример\r\nпривет\r\nпроба\r\n' | iconv -f UTF-8 -t CP1251 >"$work/словари/Общий.txt"
printf '0|Общий|словари\\Общий.txt|1|\r\n' | iconv -f UTF-8 -t CP1251 >"$work/словари/config.ini"

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
export QT_QPA_PLATFORM=xcb  # a real window, whatever the environment says
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The first start writes the default settings; switch the dictionary on for the real run.
"$work/velaris2" >/dev/null 2>&1 &
program=$!
for _ in $(seq 100); do [ -s "$work/configP.ini" ] && break; sleep 0.2; done
kill "$program"; wait "$program" 2>/dev/null || true
sed -i '1s/^Clovar=0/Clovar=1/' "$work/configP.ini"

"$work/velaris2" >/dev/null 2>&1 &
program=$!
window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "Веларис 2 - " 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "FAIL: no main window"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool type --delay 80 "да ,пр"
sleep 0.3
xdotool key --delay 150 Down Return
sleep 0.3
xdotool key ctrl+s
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Сохранить как$' | head -1 || true)
[ -n "$dialog" ] || { echo "FAIL: no save dialog"; exit 1; }
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 30 "$work/result"
xdotool key Return
for _ in $(seq 50); do [ -s "$work/result.txt" ] && break; sleep 0.2; done

expected=$(printf 'Да, привет ' | iconv -f UTF-8 -t CP1251)
actual=$(cat "$work/result.txt" 2>/dev/null || true)
if [ "$actual" != "$expected" ]; then
    [ -n "${E2E_SHOT:-}" ] && import -window root "$E2E_SHOT" 2>/dev/null  # for a look at it
    echo "FAIL: the saved document is «$(printf '%s' "$actual" | iconv -f CP1251 -t UTF-8)»;" \
        "the program folder holds: $(ls "$work" | tr '\n' ' ')"
    exit 1
fi
echo "1 passed, 0 failed"
