"""Hears the main window and the history window through the screen reader Orca, headless: its
speech is read from its debug output. The keys come from outside the program, as a user's
would: the window opening, F6 round the buttons back to the grid, the Menu key and Esc, Ctrl+H
and 保護's Alt+P in the history, Esc back, and the history of an empty slot.

    python3 screen_reader.py QUILPIK LIB_SH

QUILPIK's slot 1 holds a save named "ボブ" and one version of 3 bytes in its history; slot 2
is empty. It runs on the X display and the session's accessibility bus. LIB_SH is unused.
"""

import os
import subprocess
import sys
import tempfile
import threading
import time
import tty

from window_checks import DEADLINE_S, Checks

SPEECH = " - SPEECH OUTPUT: '"

checks = Checks("screen reader")


class Speech:
    """What Orca has said, line by line, as its debug output records it. The output goes to a
    terminal of the test's own, which Orca writes line by line (a file would get it in blocks,
    long after it was said), and a thread reads it as it comes."""

    def __init__(self):
        self.terminal, writer = os.openpty()
        tty.setraw(writer)
        self.path = os.ttyname(writer)
        self.said = []
        self.lock = threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.terminal, 65536)
            except OSError:
                return
            *lines, pending = (pending + chunk).split(b"\n")
            with self.lock:
                self.said += [line.decode("utf-8", "replace").split(SPEECH, 1)[1].rstrip()
                              for line in lines if SPEECH.encode() in line]

    def lines(self):
        with self.lock:
            return list(self.said)

    def step(self, what, action, expected, never=()):
        """Runs action; then Orca says each expected text in turn (within a line of its own),
        and none of the never texts before the last one."""
        start = len(self.lines())
        action()
        end = time.monotonic() + DEADLINE_S
        while time.monotonic() < end:
            said = self.lines()[start:]
            at, found = 0, 0
            for text in expected:
                while at < len(said) and text not in said[at]:
                    at += 1
                if at == len(said):
                    break
                found += 1
            if found == len(expected):
                for text in never:
                    if any(text in line for line in said[:at + 1]):
                        checks.failures.append(f"{what}: Orca said {text!r}: {said[:at + 1]!r}")
                return
            time.sleep(0.1)
        checks.failures.append(f"{what}: Orca did not say {expected!r} within {DEADLINE_S} s, but {said!r}")
        checks.finish()


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=subprocess.PIPE, timeout=DEADLINE_S)


def main():
    quilpik = sys.argv[1]
    work = tempfile.mkdtemp()
    speech = Speech()
    checks.processes.append(subprocess.Popen(["orca", "-u", os.path.join(work, "prefs"), "--debug-file", speech.path],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    speech.step("Orca's start", lambda: None, ["Screen reader on."])
    program = subprocess.Popen([quilpik])
    checks.processes.append(program)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(program.pid), "--name",
                             "^Vardo Quil セーブファイル選択$"], check=True, stdout=subprocess.PIPE,
                            timeout=DEADLINE_S, text=True).stdout.split()[0]

    def give_focus():
        xdotool("windowfocus", "--sync", window)

    row = ["セーブファイル.", "table with 8 rows 4 columns", "１.", "ボブ."]
    speech.step("the window opens", give_focus, row)
    for stop in ["Quilの世界に入る push button", "現実に帰る push button", "ボブ."]:
        speech.step("F6 round the buttons", lambda: xdotool("key", "F6"), [stop])
    speech.step("the Menu key", lambda: xdotool("key", "Menu"), ["コピー(C)"])
    speech.step("Esc from the row's menu", lambda: xdotool("key", "Escape"), ["ボブ."])
    speech.step("Ctrl+H", lambda: xdotool("key", "ctrl+h"), ["セーブファイル 1番の履歴 dialog", "履歴 tree", "3 バイト."])
    speech.step("Alt+P", lambda: xdotool("key", "alt+p"), ["保護."], never=["check box", "button"])
    # The window system gives the main window its activation back, as a desktop's would.
    speech.step("Esc from the history", lambda: (xdotool("key", "Escape"), give_focus()), ["ボブ."])
    speech.step("an empty history", lambda: xdotool("key", "Down", "ctrl+h"),
                ["セーブファイル 2番の履歴 dialog", "履歴 tree", "履歴はありません"])
    checks.finish()


if __name__ == "__main__":
    main()
