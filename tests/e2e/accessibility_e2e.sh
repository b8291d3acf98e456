#!/bin/bash
# The real program read through the accessibility bus, as a screen reader reads it: every control
# of the main window that can be used has a name, and moving through the completion popup with
# the arrows makes each word the reader's focus.
#   accessibility_e2e.sh <folder of the built program>
set -euo pipefail
if [ -z "${E2E_OWN_BUS:-}" ]; then
    # A session bus of its own, which starts the accessibility bus when asked.
    E2E_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi
source "$(dirname "$0")/session.sh"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start "${1:?folder of the built program}" 1
# Debian's own interpreter, which has the bus's bindings.
/usr/bin/python3 "$(dirname "$0")/accessibility_e2e.py"
