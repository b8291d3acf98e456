#!/bin/bash
# The real program under Xvfb, typed at with xdotool: words taken from the popup by its three
# ways (Down … Enter, Tab, Alt+digit) with the spacing rules applied, saved with Ctrl+S through the
# real save dialog, the file compared.
#   typing_e2e.sh <folder of the built program>
set -euo pipefail
source "$(dirname "$0")/session.sh"

e2e_start "${1:?folder of the built program}" 1
xdotool type --delay 20 "да ,пр"
sleep 0.3
xdotool key --delay 150 Down Return
sleep 0.3
xdotool type --delay 20 "про"
sleep 0.3
xdotool key Tab  # the only word: "проба"
sleep 0.3
xdotool type --delay 20 "при"
sleep 0.3
xdotool key alt+2  # "привет", learned, stands first; "пример" second
sleep 0.3
e2e_save_and_compare 'Да, привет проба пример '
echo "1 passed, 0 failed"
