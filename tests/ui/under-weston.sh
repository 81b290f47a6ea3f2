#!/bin/sh
# Runs a test program in a Wayland session of its own: a headless weston, drawing without a
# GPU, with XWayland beside it, and a runtime folder of the session's. Ends with 77 (the test
# is skipped) where weston cannot start here.
#
#   under-weston.sh PROGRAM [ARGUMENT...]
set -u
. "$(dirname "$0")/../../scripts/lib.sh"

if ! command -v weston >/dev/null 2>&1; then
    echo "under-weston: weston is not installed (scripts/install-deps)" >&2
    exit 77
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
log=$runtime/weston.log
weston=""
cleanup() {
    if [ -n "$weston" ]; then
        kill "$weston" 2>/dev/null
        wait "$weston" 2>/dev/null
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --xwayland \
    --socket=wayland-quilpik --idle-time=0 --log="$log" </dev/null >/dev/null 2>&1 &
weston=$!
ready() { grep -q "xserver listening on display" "$log" 2>/dev/null || ! kill -0 "$weston" 2>/dev/null; }
if ! within 30 ready || ! kill -0 "$weston" 2>/dev/null || [ ! -S "$runtime/wayland-quilpik" ]; then
    echo "under-weston: weston did not start here:" >&2
    cat "$log" >&2 2>/dev/null
    exit 77
fi
display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)

# The session has no GPU (weston draws with pixman): the windows hand weston shared memory,
# and Qt does not load Mesa's software EGL driver, which leaves memory behind it when it is
# unloaded at the end and so fails the sanitizer run.
env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland \
    WAYLAND_DISPLAY=wayland-quilpik DISPLAY="$display" QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none "$@"
