"""Reads the running program over the accessibility bus; see accessibility_e2e.sh."""
import subprocess
import sys
import threading
import time

import pyatspi

# Roles a user acts on; a reader says their names.
CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_SCROLL_BAR,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_COMBO_BOX,
}
failures = []


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(50):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Веларис 2":
                return app
        time.sleep(0.2)
    sys.exit("FAIL: the program is not on the accessibility bus")


def find(app, role, name):
    for accessible in walk(app):
        if accessible.getRole() == role and accessible.name == name and showing(accessible):
            return accessible
    return None


app = program()

# Every control shown has a name; the tool buttons and the space bar among them.
controls = [a for a in walk(app) if a.getRole() in CONTROLS and showing(a)]
for control in controls:
    if not control.name.strip():
        parent = control.parent
        failures.append(f"a {control.getRoleName()} without a name in "
                        f"{parent.getRoleName()} «{parent.name}»")
for name in ("Включить словарь", "Выключить виртуальную клавиатуру", "Сохранить как...",
             "Пробел", "Текст документа"):
    if not any(c.name == name for c in controls):
        failures.append(f"no control named «{name}»")

# Focus as the reader follows it: the last object that gained the focus.
focused = []


def on_focus(event):
    if event.detail1 == 1:
        focused.append((event.source.getRoleName(), event.source.name))


def keys_then_stop(steps):
    time.sleep(1)
    for step in steps:
        subprocess.run(["xdotool"] + step.split(), check=True)
        time.sleep(0.8)
    pyatspi.Registry.stop()


def follow(steps):
    focused.clear()
    threading.Thread(target=keys_then_stop, args=(steps,), daemon=True).start()
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    return focused[-1] if focused else None


follow(["type --delay 80 пр"])
popup = find(app, pyatspi.ROLE_LIST, "Подсказка")
if popup is None or popup.childCount < 2:
    failures.append("the popup is not read as a list «Подсказка» of words")
else:
    words = [popup.getChildAtIndex(i).name for i in range(popup.childCount)]
    for steps, word in ((["key Down"], words[0]), (["key Down"], words[1]),
                        (["key Up"], words[0])):
        last = follow(steps)
        if last != ("list item", word):
            failures.append(f"after {steps[0]} the reader is on {last}, not on the word «{word}»")

for failure in failures:
    print("FAIL:", failure)
print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
