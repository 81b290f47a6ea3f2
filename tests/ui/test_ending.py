"""How the windows' Python tests end: the programs they started stopped, each failure told,
and the exit status."""

import sys


def end(name, failures, processes):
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
