#!/bin/bash
# The real program under Xvfb, its on-screen keyboard clicked with the mouse: a capital from the
# engaged Shift, lower-case letters after it, the space bar and Backspace; the saved file compared.
#   keyboard_e2e.sh <folder of the built program>
set -euo pipefail
source "$(dirname "$0")/session.sh"

e2e_start "${1:?folder of the built program}" 0

# The keyboard stands at the window's bottom, above the status bar; key centres in its own
# coordinates: letter keys 31 wide from x = 54 (upper row, y = 52) and x = 88 (middle row,
# y = 77); the space bar from x = 86 at y = 127; Backspace after the upper letter row.
eval "$(xdotool getwindowgeometry --shell "$window")"
panel_top=$((HEIGHT - 225))  # the keyboard's bar is 204 high, the status bar under it 21
click() {  # x y in the keyboard's coordinates
    xdotool mousemove --window "$window" "$1" $((panel_top + $2)) click 1
    sleep 0.15
}
click 69 63    # Й (Shift is engaged at the start)
click 102 63   # ц
click 135 63   # у
click 260 138  # space
click 168 88   # в
click 475 63   # Backspace: в goes
click 201 88   # а
e2e_save_and_compare 'Йцу а'
echo "1 passed, 0 failed"
