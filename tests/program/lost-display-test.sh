#!/bin/sh
# A name typed into the real program, and then its X server goes away: Qt ends the program
# at once, and the name is in the settings file all the same. Runs on an X server of its own.
#
#   sh lost-display-test.sh QUILPIK MAKE_GAME_PREFIX GAME_EXE
set -u

quilpik=$1
make_prefix=$2
game=$3
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../../scripts/lib.sh"

sh "$make_prefix" "$work/prefix" "$game" >/dev/null || fail "make-game-prefix"
app="$work/app"
mkdir -p "$app/1"
cp "$quilpik" "$app/QUILPIK"
printf 'save' >"$app/1/Vardsave.dat"

# The first free display number, and an X server on it.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
server=$!
export DISPLAY=":$display"
within 10 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "no X server"

env WINEPREFIX="$work/prefix" QT_QPA_PLATFORM=xcb "$app/QUILPIK" >"$work/log" 2>&1 &
program=$!
main_window() { xdotool search --name '^Vardo Quil セーブファイル選択$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(main_window)" ]; }
within 20 shown || fail "the main window did not show"
xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1 || xdotool windowfocus --sync "$(main_window)"
# Typed into slot 1's name, the current cell; the server goes before a second has passed.
xdotool type --delay 10 Quil
kill "$server"
wait "$program"
status=$?
[ "$status" -ne 0 ] || fail "the program ended with 0 without its X server"
grep -q "^Name=Quil" "$app/QUILPIK.INI" 2>/dev/null ||
    fail "the typed name was not stored: $(cat "$app/QUILPIK.INI" 2>/dev/null)"

passed "a lost X server"
