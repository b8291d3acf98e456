# The real program in a program folder of its own on a virtual screen of its own; sourced by the
# end-to-end tests and the screenshot script. Sets $work, $program, $window; cleans up on exit.
#   e2e_start <folder of the built program> [Clovar value]   (one small dictionary)

# The program ends before its screen does, and is killed outright if it has not ended in five
# seconds, so no run leaves a copy behind.
e2e_cleanup() {
    e2e_stop "${program:-}"
    e2e_stop "${server:-}"
    rm -rf "$work"
}

e2e_stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
}

# Each Russian letter on a key of its own (keycodes 220 to 252, lower case and with Shift upper
# case): xdotool then presses those keys instead of rebinding one spare key per character, which
# at typing speed drops or garbles letters.
e2e_cyrillic_keys() {
    local keycode=220 letter
    for ((letter = 0x430; letter <= 0x44F; letter++)); do
        xmodmap -e "keycode $keycode = $(printf 'U%04X U%04X' $letter $((letter - 0x20)))"
        keycode=$((keycode + 1))
    done
    xmodmap -e "keycode $keycode = U0451 U0401"
}

# The program (and what else the caller put) in a fresh $work, which the caller fills first:
#   work=$(mktemp -d); trap e2e_cleanup EXIT; …; e2e_run <Clovar value>
# starts a virtual screen with the Russian keys, lets the first start write the settings, sets
# the dictionary switch and starts the program again; $window is its main window, focused.
e2e_run() {
    local clovar=$1
    touch "$work/portable"  # its program folder is its own

    # Xvfb picks a free display itself and writes its number. Without -noreset the server would
    # reset, keymap and all, whenever its last client leaves.
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
        >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$work/display")"
    export QT_QPA_PLATFORM=xcb  # a real window, whatever the environment says
    # A sanitizer build's leak check at exit runs in a task of its own, which a stop in the
    # middle of it leaves spinning forever; leaks are the unit tests' business, not these runs'.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    # Without a session bus, D-Bus starts one by forking; a sanitizer build's child can hang in
    # the allocator's lock before it runs anything, and outlives the test. No bus, no fork.
    export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/bus}"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    e2e_cyrillic_keys

    # The first start writes the default settings; set the dictionary switch for the real run.
    "$work/velaris2" >/dev/null 2>&1 &
    program=$!
    for _ in $(seq 100); do [ -s "$work/configP.ini" ] && break; sleep 0.2; done
    kill "$program"; wait "$program" 2>/dev/null || true
    sed -i "1s/^Clovar=[01]/Clovar=$clovar/" "$work/configP.ini"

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
}

e2e_start() {
    local built=$1 clovar=${2:-1}
    work=$(mktemp -d)
    trap e2e_cleanup EXIT
    # The program, settings as the first start writes them, one dictionary.
    cp "$built/velaris2" "$work/"
    mkdir -p "$work/словари"
    printf 'пример\r\nпривет\r\nпроба\r\n' | iconv -f UTF-8 -t CP1251 >"$work/словари/Общий.txt"
    printf '0|Общий|словари\\Общий.txt|1|\r\n' | iconv -f UTF-8 -t CP1251 >"$work/словари/config.ini"
    e2e_run "$clovar"
}

# Saves through the real save dialog as "$work/result" and compares the file with the UTF-8
# text given, in code page 1251.
e2e_save_and_compare() {
    local expected_utf8=$1
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+s
    local dialog
    dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Сохранить как$' | head -1 || true)
    [ -n "$dialog" ] || { echo "FAIL: no save dialog"; exit 1; }
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    xdotool type --delay 30 "$work/result"
    xdotool key Return
    for _ in $(seq 50); do [ -s "$work/result.txt" ] && break; sleep 0.2; done

    local expected actual
    expected=$(printf '%s' "$expected_utf8" | iconv -f UTF-8 -t CP1251)
    actual=$(cat "$work/result.txt" 2>/dev/null || true)
    if [ "$actual" != "$expected" ]; then
        [ -n "${E2E_SHOT:-}" ] && import -window root "$E2E_SHOT" 2>/dev/null  # for a look at it
        echo "FAIL: the saved document is «$(printf '%s' "$actual" | iconv -f CP1251 -t UTF-8)»;" \
            "the program folder holds: $(ls "$work" | tr '\n' ' ')"
        exit 1
    fi
}
