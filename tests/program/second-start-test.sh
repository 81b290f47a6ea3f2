#!/bin/sh
# A second start brings the first copy's window back.
#
# x11: on an X server of the test's own, under a window manager (openbox, which iconifies
# and activates windows as a desktop's does), the first copy's minimised window comes back
# mapped and active after a second start from the same folder, and again after one from
# another folder; each second copy ends at once with status 0.
# wayland: in a headless weston of the test's own, a second start given an activation token
# (XDG_ACTIVATION_TOKEN, as a desktop's launcher gives one) makes the first copy ask the
# compositor to activate its window with that token. Skipped (77), saying why, where the
# compositor offers no xdg-activation.
#
#   sh second-start-test.sh x11|wayland QUILPIK MAKE_GAME_PREFIX GAME_EXE
set -u

mode=$1
quilpik=$2
make_prefix=$3
game=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/checks.sh"
. "$here/../../scripts/lib.sh"

sh "$make_prefix" "$work/prefix" "$game" >/dev/null || fail "make-game-prefix"
mkdir -p "$work/app" "$work/other" "$work/run"
chmod 700 "$work/run"
cp "$quilpik" "$work/app/QUILPIK"
cp "$quilpik" "$work/other/QUILPIK"

if [ "$mode" = wayland ]; then
    token=quilpik-second-start-token
    sh "$here/../ui/under-weston.sh" sh -c '
        work=$1
        . "$2"
        WAYLAND_DEBUG=client WINEPREFIX="$work/prefix" "$work/app/QUILPIK" 2>"$work/first.log" &
        first=$!
        trap "kill $first 2>/dev/null" EXIT
        if ! within 20 grep -q "set_app_id" "$work/first.log"; then
            echo "FAIL: the first copy showed no window: $(tail -n 5 "$work/first.log")" >&2
            exit 1
        fi
        if ! grep -q "global(.*\"xdg_activation_v1\"" "$work/first.log"; then
            echo "the compositor offers no xdg-activation: the activation is not looked at" >&2
            exit 77
        fi
        XDG_ACTIVATION_TOKEN=$3 WINEPREFIX="$work/prefix" "$work/other/QUILPIK" 2>"$work/second.log"
        status=$?
        [ "$status" -eq 0 ] || { echo "FAIL: the second copy ended with $status" >&2; exit 1; }
        within 10 grep -q "activate(\"$3\"" "$work/first.log" ||
            { echo "FAIL: the first copy asked for no activation with the token" >&2; exit 1; }' \
        wayland-session "$work" "$here/../../scripts/lib.sh" "$token"
    status=$?
    [ "$status" -eq 77 ] && exit 77
    [ "$status" -eq 0 ] || fail "the Wayland session's checks"
    passed "a second start on Wayland"
    exit 0
fi

command -v openbox >/dev/null 2>&1 || { fail "openbox is not installed (scripts/install-deps)"; passed x11; }
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
manager=""
first=""
trap 'kill $first $manager "$server" 2>/dev/null; rm -rf "$work"' EXIT
within 10 test -s "$work/display" || fail "no X server"
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
within 10 managed || fail "openbox did not start: $(cat "$work/openbox.log")"

run() { env WINEPREFIX="$work/prefix" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$@"; }
run "$work/app/QUILPIK" >"$work/first.log" 2>&1 &
first=$!
main_window() { xdotool search --onlyvisible --name '^Vardo Quil セーブファイル選択$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(main_window)" ]; }
within 20 shown || fail "the first copy showed no window: $(cat "$work/first.log")"
window=$(main_window)

map_state() { xwininfo -id "$window" | sed -n 's/.*Map State: //p'; }
back() { [ "$(map_state)" = IsViewable ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
for folder in app other; do
    xdotool windowminimize --sync "$window"
    [ "$(map_state)" = IsUnMapped ] || fail "the window was not minimised before the start from $folder"
    timeout 20 sh -c 'env "$@" >/dev/null 2>&1' second WINEPREFIX="$work/prefix" XDG_RUNTIME_DIR="$work/run" \
        QT_QPA_PLATFORM=xcb "$work/$folder/QUILPIK"
    status=$?
    [ "$status" -eq 0 ] || fail "the second copy from $folder ended with $status"
    within 10 back || fail "after a second start from $folder the window is $(map_state)," \
        "the active window $(xdotool getactivewindow 2>/dev/null), not $window"
done
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
[ -d "$work/other/1" ] && fail "the second copy made its slots"

passed "a second start on X"
