#!/bin/sh
# The windows carry the desktop's name for the program, that of its menu entry, so that a
# dock ties them to the entry: WM_CLASS's class on X (read with xprop, on an X server of the
# test's own) and the Wayland app id (what the program sends, in a headless weston of its
# own; left out where weston cannot start). The entry names the same class.
#
#   sh desktop-name-test.sh QUILPIK MAKE_GAME_PREFIX GAME_EXE DESKTOP_ENTRY
set -u

quilpik=$1
make_prefix=$2
game=$3
entry=$4
here=$(dirname "$0")
. "$here/../support/checks.sh"
. "$here/../../scripts/lib.sh"
app_id=$(basename "$entry" .desktop)

sh "$make_prefix" "$work/prefix" "$game" >/dev/null || fail "make-game-prefix"
mkdir -p "$work/app" "$work/run"
chmod 700 "$work/run"
cp "$quilpik" "$work/app/QUILPIK"
grep -qx "StartupWMClass=$app_id" "$entry" || fail "the desktop entry names no StartupWMClass=$app_id"

# On X.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
program=""
trap 'kill $program "$server" 2>/dev/null; rm -rf "$work"' EXIT
within 10 test -s "$work/display" || fail "no X server"
export DISPLAY=":$(cat "$work/display")"
env WINEPREFIX="$work/prefix" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$work/app/QUILPIK" >"$work/log" 2>&1 &
program=$!
main_window() { xdotool search --onlyvisible --name '^Vardo Quil セーブファイル選択$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(main_window)" ]; }
if within 20 shown; then
    class=$(xprop -id "$(main_window)" WM_CLASS)
    # WM_CLASS(STRING) = "instance", "class": the instance is the command's name.
    [ "$class" = "WM_CLASS(STRING) = \"QUILPIK\", \"$app_id\"" ] || fail "the main window's $class"
else
    fail "the main window did not show on X: $(cat "$work/log")"
fi
kill "$program"
wait "$program" 2>/dev/null
program=""

# On Wayland, where the compositor reads the app id from the window's shell surface.
wayland_log="$work/wayland.log"
sh "$here/../ui/under-weston.sh" sh -c '
    WAYLAND_DEBUG=client WINEPREFIX="$1/prefix" "$1/app/QUILPIK" 2>"$2" &
    program=$!
    . "$3"
    within 20 grep -q "set_app_id" "$2"
    kill "$program"
    wait "$program" 2>/dev/null
    true' wayland-session "$work" "$wayland_log" "$here/../../scripts/lib.sh"
case $? in
0)
    app_ids=$(sed -n 's/.*set_app_id("\([^"]*\)").*/\1/p' "$wayland_log" | sort -u)
    [ "$app_ids" = "$app_id" ] || fail "the Wayland app id is \"$app_ids\", not \"$app_id\""
    ;;
77) echo "weston cannot start here: the Wayland app id is not looked at" ;;
*) fail "the Wayland session failed" ;;
esac

passed "the desktop's name for the windows"
