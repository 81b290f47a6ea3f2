#!/bin/sh
# Runs a Windows program under Wine for CTest and for test discovery:
#
#   run-under-wine.sh PROGRAM.exe [ARGS...]
#
# Wine here now and then fails a run that is not the program's: it ends the process within a
# few milliseconds, before the program has started, with status 1 and nothing printed; or the
# Wine process fails glibc's check at its exit ("Inconsistency detected by ld.so: dl-fini.c")
# with status 127, after the program has ended. Such a run is made once more, and this says
# so. Every test program here prints before it does anything, so a run that printed nothing
# never got to the program.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
    wine "$@" >"$out" 2>"$err"
    status=$?
    if [ "$attempt" -eq 1 ]; then
        if [ "$status" -eq 1 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
            echo "run-under-wine: Wine ended the process before the program started; running it again" >&2
            continue
        fi
        if [ "$status" -eq 127 ] && grep -q "^Inconsistency detected by ld.so: dl-fini.c" "$err"; then
            echo "run-under-wine: Wine failed glibc's check at its exit; running the program again" >&2
            continue
        fi
    fi
    cat "$out"
    cat "$err" >&2
    exit "$status"
done
