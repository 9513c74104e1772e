"""Keys typed into a headless mutter, which offers no virtual keyboard to its clients,
through its remote desktop interface on the session bus (what GNOME's remote desktop
uses). Keyboard input needs no screen cast stream.

  mutterkeys.py check          can a remote desktop session be started here
  mutterkeys.py hold           keep a keyboard on the seat until ended (10 min at most)
  mutterkeys.py KEY...         press and release each KEY in turn, 80 ms apart; a KEY is
                               a letter, a key name (space Return Tab BackSpace F8) or
                               ctrl+KEY

mutter takes a session's input only from the connection that made it, so everything
happens over one connection, in this process. Each session is a keyboard of its own on
mutter's seat: when the last one goes, the seat has no keyboard, clients let theirs go,
and the first keys of the next session arrive before they have taken a new one, and are
lost. A test keeps one session held for as long as it types.
"""
import signal
import sys
import time

from gi.repository import Gio, GLib

NAMED = {"space": 0x20, "Return": 0xFF0D, "Tab": 0xFF09, "BackSpace": 0xFF08, "F8": 0xFFC5}
CONTROL = 0xFFE3
SHIFT = 0xFFE1
SERVICE = "org.gnome.Mutter.RemoteDesktop"


def keysym(name):
    if len(name) == 1 and name.isascii() and name.isprintable():
        return ord(name)
    if name in NAMED:
        return NAMED[name]
    raise ValueError(f"unknown key {name}")


def call(bus, path, interface, method, args=None, reply=None):
    return bus.call_sync(SERVICE, path, interface, method, args, reply and GLib.VariantType(reply),
                         Gio.DBusCallFlags.NONE, 10000, None)


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    strokes = []
    if args not in (["check"], ["hold"]):
        try:
            for arg in args:
                if arg.startswith("ctrl+"):
                    strokes.append((CONTROL, keysym(arg[5:])))
                else:
                    strokes.append((None, keysym(arg)))
        except ValueError as error:
            print(error, file=sys.stderr)
            return 2
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    try:
        (path,) = call(bus, "/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession", None, "(o)").unpack()
        session = SERVICE + ".Session"
        call(bus, path, session, "Start")
    except GLib.Error as error:
        print(f"mutter's remote desktop: {error.message}", file=sys.stderr)
        return 1
    if args == ["hold"]:
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        if args == ["hold"]:
            # mutter makes a session's keyboard at its first key.
            call(bus, path, session, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (SHIFT, True)))
            call(bus, path, session, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (SHIFT, False)))
            print("holding", flush=True)
            time.sleep(600)
        for modifier, sym in strokes:
            if modifier:
                call(bus, path, session, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (modifier, True)))
            call(bus, path, session, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, True)))
            call(bus, path, session, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, False)))
            if modifier:
                call(bus, path, session, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (modifier, False)))
            time.sleep(0.08)
    except GLib.Error as error:
        print(f"mutter's remote desktop: {error.message}", file=sys.stderr)
        return 1
    finally:
        try:
            call(bus, path, session, "Stop")
        except GLib.Error:
            pass
    return 0


sys.exit(main())
