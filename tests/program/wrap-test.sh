#!/bin/sh
# "QUILPIK --wrap -- COMMAND [ARGS...]", as a launcher runs it: the start button, and a slot's
# double-click, run the launcher's command, which here starts the stand-in game apart and
# ends at once; the save comes back once the game's window has gone, and the program then
# ends. Without a command,
# or with one that cannot start, an error box, and nothing changed. On an X server of its own.
#
#   sh wrap-test.sh QUILPIK MAKE_GAME_PREFIX GAME_EXE SCREENSHOT_DIR
set -u

quilpik=$1
make_prefix=$2
game=$3
screenshots=$4
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../../scripts/lib.sh"
mkdir -p "$screenshots"

# Steam's compatdata folder, whose pfx is the prefix; a WINEPREFIX without the game beside it.
compat="$work/steamapps/compatdata/2471100"
sh "$make_prefix" "$compat/pfx" "$game" >/dev/null || fail "make-game-prefix"
game_exe="$compat/pfx/drive_c/Program Files/Vardo Quil/JPvard.exe"
mkdir -p "$work/other prefix" "$work/run"
chmod 700 "$work/run"
app="$work/app"
mkdir -p "$app"
cp "$quilpik" "$app/QUILPIK"

# The launcher's command records what it got and starts the game apart from itself.
cat >"$work/launch" <<SCRIPT
#!/bin/sh
{ printf '%s\n' "\$@"; echo "WINEPREFIX=\$WINEPREFIX"; } > "$work/launched"
setsid "\$1" </dev/null >/dev/null 2>&1 &
SCRIPT
chmod +x "$work/launch"

# An X server on a display number that it picks itself, free whatever other tests start.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
within 10 test -s "$work/display" || fail "no X server"
export DISPLAY=":$(cat "$work/display")"

window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shows() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
focus() { xdotool windowfocus --sync "$(window "$1")" >/dev/null 2>&1; }
main='Vardo Quil セーブファイル選択'
# wrap ARGS...: the program as a wrapper, in the background ($program).
wrap() {
    env STEAM_COMPAT_DATA_PATH="$compat" WINEPREFIX="$work/other prefix" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$work/run" VARDO_QUIL_SCRIPT="wait=1500;save=wrapped progress;quit" \
        "$app/QUILPIK" "$@" >"$work/log" 2>&1 &
    program=$!
}
# start: the start button, by the keyboard: F6 moves from the grid to it.
start() {
    within 20 shows "$main" || fail "the main window did not show"
    window_drawn "$(window "$main")" || fail "the main window was not drawn"
    focus "$main"
    xdotool key F6 Return
}
# The error box is up: its picture is kept, and Enter closes it.
error_box() {
    within 20 shows 'エラー' || { fail "$1: no error box"; return; }
    window_drawn "$(window 'エラー')" || fail "$1: the error box was not drawn"
    import -window root "$screenshots/$2.png"
    focus 'エラー'
    xdotool key Return
    within 10 gone 'エラー' || fail "$1: the error box stayed"
}
slots_untouched() {
    for slot in 1 2 3 4 5 6 7 8; do
        [ ! -e "$app/$slot/Vardsave.dat" ] || fail "$1: slot $slot got a save"
    done
    [ ! -e "$(dirname "$game_exe")/Vardsave.dat" ] || fail "$1: the game folder got a save"
}

# No command at all.
for switches in "--wrap" "--wrap --"; do
    # shellcheck disable=SC2086
    wrap $switches
    error_box "$switches" "wrap-without-command"
    wait "$program"
    [ $? -eq 1 ] || fail "$switches: did not end with 1"
    [ -z "$(ls "$app" | grep -v '^QUILPIK$')" ] || fail "$switches: made $(ls "$app")"
done

# A command that is nowhere: the box, and the window stays for another try or the way out.
wrap --wrap -- no-such-launcher %command%
start
error_box "a missing command" "wrap-missing-command"
shows "$main" || fail "the main window closed after the missing command"
slots_untouched "a missing command"
kill -TERM "$program"
wait "$program"

# The whole cycle: the command ends at once, the game later.
wrap --wrap -- "$work/launch" "$game_exe" "two words"
start
within 20 shows 'vardo quil' || fail "the game's window did not show"
import -window root "$screenshots/wrap-game-running.png"
within 30 sh -c "! kill -0 $program 2>/dev/null" || fail "the program did not end after the game"
wait "$program"
[ $? -eq 0 ] || fail "the cycle: did not end with 0"
[ "$(cat "$app/1/Vardsave.dat" 2>/dev/null)" = "wrapped progress" ] ||
    fail "slot 1 holds \"$(cat "$app/1/Vardsave.dat" 2>/dev/null)\", not the game's last save"
[ ! -e "$(dirname "$game_exe")/Vardsave.dat" ] || fail "the save stayed in the game folder"
[ "$(cat "$work/launched")" = "$game_exe
two words
WINEPREFIX=$compat/pfx" ] || fail "the command got: $(cat "$work/launched")"

# A double-click on slot 2's name, and Yes to its question: the same cycle, into slot 2.
wrap --wrap -- "$work/launch" "$game_exe"
within 20 shows "$main" || fail "the main window did not show again"
window_drawn "$(window "$main")" || fail "the main window was not drawn again"
xdotool mousemove --window "$(window "$main")" 60 127 click --repeat 2 --delay 80 1
within 20 shows '確認' || fail "no question after the double-click"
focus '確認'
xdotool key Return
within 30 sh -c "! kill -0 $program 2>/dev/null" || fail "the program did not end after the double-click's game"
wait "$program"
[ $? -eq 0 ] || fail "the double-click's cycle: did not end with 0"
[ "$(cat "$app/2/Vardsave.dat" 2>/dev/null)" = "wrapped progress" ] ||
    fail "slot 2 holds \"$(cat "$app/2/Vardsave.dat" 2>/dev/null)\" after the double-click"

# A second wrap beside a copy that runs, a plain one or a wrap: a box says that QuilPik runs
# already and that the game was not started; the launcher's command never runs, and the
# wrap ends with 1, so that the launcher knows the game did not run. The first copy goes on.
for first in plain wrap; do
    rm -f "$work/launched"
    if [ "$first" = plain ]; then
        env WINEPREFIX="$compat/pfx" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" \
            "$app/QUILPIK" >"$work/first.log" 2>&1 &
        program=$!
    else
        wrap --wrap -- "$work/launch" "$game_exe"
    fi
    first_copy=$program
    within 20 shows "$main" || fail "the $first copy's window did not show"
    window_drawn "$(window "$main")" || fail "the $first copy's window was not drawn"
    wrap --wrap -- "$work/launch" "$game_exe"
    error_box "a wrap beside a $first copy" "wrap-beside-a-$first-copy"
    wait "$program"
    status=$?
    [ "$status" -eq 1 ] || fail "a wrap beside a $first copy: ended with $status, not 1"
    [ ! -e "$work/launched" ] || fail "a wrap beside a $first copy: the launcher's command ran"
    kill -0 "$first_copy" 2>/dev/null || fail "the $first copy ended beside the second wrap"
    kill -TERM "$first_copy"
    wait "$first_copy"
done

passed "the launcher's wrapper"
