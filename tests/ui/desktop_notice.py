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

import gi

from window_checks import DEADLINE_S, Checks, children

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAIN_WINDOW = "Vardo Quil セーブファイル選択"
GAME_WINDOW = "vardo quil"
KEY_DOWN = 0xFF54
NOTICE = "セーブファイル 3番に保存しました"

checks = Checks("desktop notice")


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
    checks.processes.append(subprocess.Popen([sys.executable, os.path.join(here, "notification_server.py"), record, ready]))
    checks.within_deadline("the notification server on the bus", lambda: os.path.exists(ready))

    steps = {step: os.path.join(work, step) for step in ("up", "go", "saved", "quit")}
    game_log = os.path.join(work, "game.log")
    script = "touch={up};until={go};save=played;touch={saved};until={quit};quit".format(**steps)
    program = subprocess.Popen([quilpik], env=dict(os.environ, VARDO_QUIL_SCRIPT=script, VARDO_QUIL_LOG=game_log))
    checks.processes.append(program)
    window = checks.within_deadline("the main window", lambda: found(program.pid, Atspi.Role.FRAME, MAIN_WINDOW))
    start = checks.within_deadline("the start button", lambda: found(program.pid, Atspi.Role.PUSH_BUTTON, "Quilの世界に入る"))
    # The grid has the focus as the window opens: two rows down is slot 3.
    focus(MAIN_WINDOW, program.pid)
    checks.within_deadline("the main window active", lambda: has(window, Atspi.StateType.ACTIVE))
    for _ in range(2):
        Atspi.generate_keyboard_event(KEY_DOWN, None, Atspi.KeySynthType.SYM)
    slot_save = os.path.join(work, "app", "3", "Vardsave.dat")
    game_save = os.path.join(os.environ["WINEPREFIX"], "drive_c", "Program Files", "Vardo Quil", "Vardsave.dat")

    def game_round(what, program_active, game_saves):
        for path in steps.values():
            if os.path.exists(path):
                os.remove(path)
        start.do_action(0)
        checks.within_deadline(f"{what}: the game's window", lambda: os.path.exists(steps["up"]))
        if program_active:
            focus(MAIN_WINDOW, program.pid)
            checks.within_deadline(f"{what}: the main window active", lambda: has(window, Atspi.StateType.ACTIVE))
        else:
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{GAME_WINDOW}$",
                            "windowfocus", "--sync"], check=True, stdout=subprocess.DEVNULL, timeout=DEADLINE_S)
            checks.within_deadline(f"{what}: the main window inactive", lambda: not has(window, Atspi.StateType.ACTIVE))
        open(steps["go"], "w").close()
        checks.within_deadline(f"{what}: the game's save", lambda: os.path.exists(steps["saved"]))
        if not game_saves:
            os.remove(game_save)
        open(steps["quit"], "w").close()
        checks.within_deadline(f"{what}: the start button back", lambda: has(start, Atspi.StateType.ENABLED)
                        and not os.path.exists(game_save) and os.path.exists(slot_save))

    game_round("the program active", program_active=True, game_saves=True)
    game_round("no save", program_active=False, game_saves=False)
    checks.check("notices before the last round", records(record), [])
    game_round("the save back, the program not active", program_active=False, game_saves=True)
    notices = checks.within_deadline("the notice", lambda: records(record))
    checks.check("the notices", notices,
          [{"app": "QuilPik", "summary": NOTICE, "body": "", "desktop-entry": "org.quilpik.QuilPik"}])
    with open(slot_save, encoding="utf-8") as save:
        checks.check("slot 3's save", save.read(), "played")
    checks.finish()


main()
