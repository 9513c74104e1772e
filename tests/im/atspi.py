"""What a screen reader does to the running program, over AT-SPI.

  atspi.py announce               tell the desktop a screen reader runs
  atspi.py press TITLE BUTTON     press a button of the window whose title matches the
                                  regular expression TITLE through its own Press action,
                                  which leaves the focus alone
  atspi.py active TITLE           wait for a window whose title matches TITLE to be
                                  the active one, where keys go
"""
import re
import sys
import time

import pyatspi
from gi.repository import Gio, GLib


def announce():
    # As Orca does: toolkits that start from then on make their widgets accessible.
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_button(title, name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "mq":
            continue
        for window in app:
            if window is None or not re.fullmatch(title, window.name or ""):
                continue
            if not window.getState().contains(pyatspi.STATE_SHOWING):
                continue
            for node in walk(window):
                if node.getRoleName() == "push button" and node.name == name:
                    return node
    return None


def press(title, name):
    end = time.monotonic() + 10
    button = None
    while button is None and time.monotonic() < end:
        button = find_button(title, name)
        if button is None:
            time.sleep(0.1)
    if button is None:
        print(f"no button {name} in a window {title} of mq on the accessibility bus", file=sys.stderr)
        return 1
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        print(f"{name} has no Press action, only {names}", file=sys.stderr)
        return 1
    action.doAction(names.index("Press"))
    return 0


def active(title):
    end = time.monotonic() + 10
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "mq":
                continue
            for window in app:
                if window is not None and re.fullmatch(title, window.name or "") \
                        and window.getState().contains(pyatspi.STATE_ACTIVE):
                    return 0
        time.sleep(0.1)
    print(f"no active window {title} of mq on the accessibility bus", file=sys.stderr)
    return 1


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "announce":
        announce()
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "active":
        return active(sys.argv[2])
    if len(sys.argv) == 4 and sys.argv[1] == "press":
        return press(sys.argv[2], sys.argv[3])
    print(__doc__, file=sys.stderr)
    return 2


sys.exit(main())
