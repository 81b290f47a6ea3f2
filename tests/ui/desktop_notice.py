"""The desktop's notice when the game ends, heard by a stand-in notification server on the
test's own session bus (notification_server.py): the real program starts the stand-in game
from slot 3 three times, pressed through AT-SPI, with the game told from outside when to
save and quit. Only the third brings a save back while the program's window is not the
active one, and only it is told: "セーブファイル 3番に保存しました".

1. The program's window active when the game ends, the save comes back: no notice.
2. The game's window active (the program's not), the game leaves no save: no notice.
3. The game's window active, the save comes back: the notice.

    python3 desktop_notice.py QUILPIK LIB_SH

QUILPIK's slot 3 is empty; WINEPREFIX names the prefix with the stand-in game. It runs on
the X display (no window manager) and the session's bus.
"""

import json
import os
import subprocess
import sys
import time

import gi

import test_ending

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

DEADLINE_S = 30
MAIN_WINDOW = "Vardo Quil セーブファイル選択"
GAME_WINDOW = "vardo quil"
KEY_DOWN = 0xFF54
NOTICE = "セーブファイル 3番に保存しました"

failures = []
processes = []


def finish():
    test_ending.end("desktop notice", failures, processes)


def check(what, seen, expected):
    if seen != expected:
        failures.append(f"{what}: {seen!r}, not {expected!r}")


def within_deadline(what, look):
    end = time.monotonic() + DEADLINE_S
    while time.monotonic() < end:
        try:
            found = look()
        except GLib.Error:
            found = None  # an object went away while it was read
        if found:
            return found
        time.sleep(0.05)
    failures.append(f"not within {DEADLINE_S} s: {what}")
    finish()


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def found(pid, role, name):
    app = next((app for app in children(Atspi.get_desktop(0)) if app is not None and app.get_process_id() == pid),
               None)
    pending = [app] if app else []
    while pending:
        node = pending.pop()
        if node is None:
            continue
        if node.get_role() == role and node.get_name() == name:
            return node
        pending.extend(children(node))
    return None


def has(node, state):
    return node.get_state_set().contains(state)


def focus(title, pid):
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid), "--name", f"^{title}$",
                    "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL, timeout=DEADLINE_S)


def records(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as lines:
        return [json.loads(line) for line in lines]


def main():
    quilpik = sys.argv[1]
    work = os.path.dirname(os.path.dirname(quilpik))
    here = os.path.dirname(os.path.abspath(__file__))
    record, ready = os.path.join(work, "notices"), os.path.join(work, "server-ready")
    processes.append(subprocess.Popen([sys.executable, os.path.join(here, "notification_server.py"), record, ready]))
    within_deadline("the notification server on the bus", lambda: os.path.exists(ready))

    steps = {step: os.path.join(work, step) for step in ("up", "go", "saved", "quit")}
    game_log = os.path.join(work, "game.log")
    script = "touch={up};until={go};save=played;touch={saved};until={quit};quit".format(**steps)
    program = subprocess.Popen([quilpik], env=dict(os.environ, VARDO_QUIL_SCRIPT=script, VARDO_QUIL_LOG=game_log))
    processes.append(program)
    window = within_deadline("the main window", lambda: found(program.pid, Atspi.Role.FRAME, MAIN_WINDOW))
    start = within_deadline("the start button", lambda: found(program.pid, Atspi.Role.PUSH_BUTTON, "Quilの世界に入る"))
    # The grid has the focus as the window opens: two rows down is slot 3.
    focus(MAIN_WINDOW, program.pid)
    within_deadline("the main window active", lambda: has(window, Atspi.StateType.ACTIVE))
    for _ in range(2):
        Atspi.generate_keyboard_event(KEY_DOWN, None, Atspi.KeySynthType.SYM)
    slot_save = os.path.join(work, "app", "3", "Vardsave.dat")
    game_save = os.path.join(os.environ["WINEPREFIX"], "drive_c", "Program Files", "Vardo Quil", "Vardsave.dat")

    def game_round(what, program_active, game_saves):
        for path in steps.values():
            if os.path.exists(path):
                os.remove(path)
        start.do_action(0)
        within_deadline(f"{what}: the game's window", lambda: os.path.exists(steps["up"]))
        if program_active:
            focus(MAIN_WINDOW, program.pid)
            within_deadline(f"{what}: the main window active", lambda: has(window, Atspi.StateType.ACTIVE))
        else:
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{GAME_WINDOW}$",
                            "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL, timeout=DEADLINE_S)
            within_deadline(f"{what}: the main window inactive", lambda: not has(window, Atspi.StateType.ACTIVE))
        open(steps["go"], "w").close()
        within_deadline(f"{what}: the game's save", lambda: os.path.exists(steps["saved"]))
        if not game_saves:
            os.remove(game_save)
        open(steps["quit"], "w").close()
        within_deadline(f"{what}: the start button back", lambda: has(start, Atspi.StateType.ENABLED)
                        and not os.path.exists(game_save) and os.path.exists(slot_save))

    game_round("the program active", program_active=True, game_saves=True)
    game_round("no save", program_active=False, game_saves=False)
    check("notices before the last round", records(record), [])
    game_round("the save back, the program not active", program_active=False, game_saves=True)
    notices = within_deadline("the notice", lambda: records(record))
    check("the notices", notices,
          [{"app": "QuilPik", "summary": NOTICE, "body": "", "desktop-entry": "org.quilpik.QuilPik"}])
    with open(slot_save, encoding="utf-8") as save:
        check("slot 3's save", save.read(), "played")
    finish()


main()
