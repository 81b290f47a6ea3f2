"""What the windows' Python tests share: their checks, the failures told at the end, the
programs they started stopped, and the exit status."""

import sys
import time

from gi.repository import GLib

DEADLINE_S = 30
# Qt's bridge to the accessibility bus holds each key until the bus's listeners answered it or
# 100 ms went by; a program ended meanwhile never frees the key it held, which the sanitizers'
# leak check reports as the program's.
KEYS_ANSWERED_S = 0.5


class Checks:
    def __init__(self, name):
        self.name = name
        self.failures = []
        self.processes = []

    def check(self, what, seen, expected):
        if seen != expected:
            self.failures.append(f"{what}: {seen!r}, not {expected!r}")

    def within_deadline(self, what, look, pause_s=0.1):
        """What look() finds first; the test ends when it finds nothing before the deadline."""
        end = time.monotonic() + DEADLINE_S
        while time.monotonic() < end:
            try:
                found = look()
            except GLib.Error:
                found = None  # an object went away while it was read
            if found:
                return found
            time.sleep(pause_s)
        self.failures.append(f"not within {DEADLINE_S} s: {what}")
        self.finish()

    def finish(self):
        time.sleep(KEYS_ANSWERED_S)
        for process in self.processes:
            if process.poll() is None:
                process.terminate()
                process.wait()
        for failure in self.failures:
            print("FAIL:", failure, file=sys.stderr)
        if self.failures:
            sys.exit(1)
        print(f"{self.name}: all checks passed")
        sys.exit(0)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]
