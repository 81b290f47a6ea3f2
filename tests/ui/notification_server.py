"""Stands in for the desktop's notification server on the session bus: owns
org.freedesktop.Notifications, answers each Notify with a new id, and writes each call as a
line of JSON (its app name, summary and body) into RECORD. READY is made once the name is
owned. Ends when the bus goes, or on SIGTERM.

    python3 notification_server.py RECORD READY
"""

import json
import signal
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>
"""

record, ready = sys.argv[1:3]
loop = GLib.MainLoop()
sent = 0


def on_call(connection, sender, path, interface, method, parameters, invocation):
    global sent
    if method == "Notify":
        app, _replaces, _icon, summary, body, _actions, hints, _timeout = parameters.unpack()
        sent += 1
        with open(record, "a", encoding="utf-8") as out:
            out.write(json.dumps({"app": app, "summary": summary, "body": body,
                                  "desktop-entry": hints.get("desktop-entry")}, ensure_ascii=False) + "\n")
        invocation.return_value(GLib.Variant("(u)", (sent,)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "QuilPik tests", "1", "1.2")))
    else:
        invocation.return_value(None)


def on_bus(connection, name):
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object("/org/freedesktop/Notifications", info, on_call, None, None)


def on_name(connection, name):
    open(ready, "w").close()


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, lambda connection, name: loop.quit())
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
loop.run()
