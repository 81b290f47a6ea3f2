"""How the windows' Python tests end: the programs they started stopped, each failure told,
and the exit status."""

import sys
import time

# Qt's bridge to the accessibility bus holds each key until the bus's listeners answered it or
# 100 ms went by; a program ended meanwhile never frees the key it held, which the sanitizers'
# leak check reports as the program's.
KEYS_ANSWERED_S = 0.5


def end(name, failures, processes):
    time.sleep(KEYS_ANSWERED_S)
    for process in processes:
        if process is not None and process.poll() is None:
            process.terminate()
            process.wait()
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"{name}: all checks passed")
    sys.exit(0)
