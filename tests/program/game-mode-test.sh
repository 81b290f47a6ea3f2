#!/bin/sh
# Steam's game mode, as on the Steam Deck: started as the game's wrapper with SteamDeck=1 or
# under gamescope, the main window is drawn at the scale that fills the screen's width (a
# 1280 x 800 screen here), and the game's end brings it back to the front, showing the slot
# that the save came back into, before the program ends. Elsewhere, or without --wrap, the
# window keeps its size. The game inherits no scale, and the history window fits the screen.
# On an X server of its own; it leaves pictures of the window before and after the game, and
# of the history window.
#
#   sh game-mode-test.sh QUILPIK MAKE_GAME_PREFIX GAME_EXE SCREENSHOT_DIR
set -u

quilpik=$1
make_prefix=$2
game=$3
screenshots=$4
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../../scripts/lib.sh"
mkdir -p "$screenshots"

compat="$work/steamapps/compatdata/2471100"
sh "$make_prefix" "$compat/pfx" "$game" >/dev/null || fail "make-game-prefix"
game_exe="$compat/pfx/drive_c/Program Files/Vardo Quil/JPvard.exe"
mkdir -p "$work/run"
chmod 700 "$work/run"
app="$work/app"
mkdir -p "$app"
cp "$quilpik" "$app/QUILPIK"

# The launcher's command records the scale the game would get and starts it apart.
cat >"$work/launch" <<SCRIPT
#!/bin/sh
echo "scale=\${QT_SCALE_FACTOR:-}\${QT_ENABLE_HIGHDPI_SCALING:-}" > "$work/launched"
setsid "\$1" </dev/null >/dev/null 2>&1 &
SCRIPT
chmod +x "$work/launch"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
cover=""
trap 'kill $cover "$server" 2>/dev/null; rm -rf "$work"' EXIT
within 10 test -s "$work/display" || fail "no X server"
export DISPLAY=":$(cat "$work/display")"

main='Vardo Quil セーブファイル選択'
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shows() { [ -n "$(window "$1")" ]; }
width_of() { xdotool getwindowgeometry --shell "$(window "$main")" | sed -n 's/^WIDTH=//p'; }
height_of() { xdotool getwindowgeometry --shell "$(window "$main")" | sed -n 's/^HEIGHT=//p'; }
# run VARIABLES... -- ARGS...: the program in the background ($program), with the variables
# that say where it runs and nothing else of the kind.
run() {
    vars=""
    while [ "$1" != -- ]; do vars="$vars $1"; shift; done
    shift
    # shellcheck disable=SC2086  # one word per variable
    env -u SteamDeck -u XDG_CURRENT_DESKTOP -u QT_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING $vars \
        STEAM_COMPAT_DATA_PATH="$compat" WINEPREFIX="$compat/pfx" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$work/run" VARDO_QUIL_SCRIPT="wait=1500;save=game mode progress;quit" \
        "$app/QUILPIK" "$@" >"$work/log" 2>&1 &
    program=$!
    within 20 shows "$main" || fail "$vars $*: the main window did not show"
    window_drawn "$(window "$main")" || fail "$vars $*: the main window was not drawn"
}
stop() {
    kill -TERM "$program"
    wait "$program"
}

# Where the window keeps its size: the desktop, and game mode's variables without --wrap.
for case in "-- --wrap -- $work/launch" "SteamDeck=1 --" "XDG_CURRENT_DESKTOP=gamescope --"; do
    # shellcheck disable=SC2086
    run $case
    [ "$(width_of)" -lt 600 ] || fail "$case: the window is $(width_of) wide"
    stop
done

# Game mode: as wide as the screen, the whole window on it.
for variable in XDG_CURRENT_DESKTOP=KDE:gamescope SteamDeck=1; do
    run "$variable" -- --wrap -- "$work/launch" "$game_exe"
    width=$(width_of)
    height=$(height_of)
    [ "$width" -ge 1270 ] && [ "$width" -le 1280 ] && [ "$height" -le 800 ] ||
        fail "$variable: the window is $width x $height on a 1280 x 800 screen"
    [ "$variable" = SteamDeck=1 ] || stop
done
import -window root "$screenshots/game-mode.png"

# The history window, wider than the main window, no wider than the screen.
history='セーブファイル 1番の履歴'
xdotool windowfocus --sync "$(window "$main")" key ctrl+h
within 10 shows "$history" || fail "Ctrl+H opened no history window"
window_drawn "$(window "$history")" && import -window root "$screenshots/game-mode-history.png"
history_width=$(xdotool getwindowgeometry --shell "$(window "$history")" | sed -n 's/^WIDTH=//p')
[ "${history_width:-0}" -le 1280 ] || fail "the history window is $history_width wide on a 1280 wide screen"
xdotool windowfocus --sync "$(window "$history")" key Escape
within 10 sh -c "! xdotool search --onlyvisible --name '^$history\$' >/dev/null" || fail "the history window stayed"

# The cycle: the window comes back to the front with the slot filled, and the program ends
# a moment later. Meanwhile a window covers it, as the game and Steam do.
main_window=$(window "$main")
xdotool windowfocus --sync "$main_window" key F6 Return
within 20 shows 'vardo quil' || fail "the game's window did not show"
display -title cover -geometry 1280x800+0+0 "$screenshots/game-mode.png" &
cover=$!
within 10 shows cover || fail "no cover"
cover_window=$(window cover)
# above WINDOW OTHER: WINDOW is stacked above OTHER (xwininfo lists the top first).
above() {
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' |
        grep -x -e "$(printf '0x%x' "$1")" -e "$(printf '0x%x' "$2")" | head -n 1 | grep -qx "$(printf '0x%x' "$1")"
}
above "$cover_window" "$main_window" || fail "the cover is not above the window"
within 30 sh -c "[ \"\$(cat '$app/1/Vardsave.dat' 2>/dev/null)\" = 'game mode progress' ]" ||
    fail "slot 1 holds \"$(cat "$app/1/Vardsave.dat" 2>/dev/null)\", not the game's save"
within 5 above "$main_window" "$cover_window" || fail "the window did not come back to the front after the game"
kill -0 "$program" 2>/dev/null || fail "the program ended before showing the slot"
window_drawn "$main_window" && import -window root "$screenshots/game-mode-after-game.png"
within 10 sh -c "! kill -0 $program 2>/dev/null" || fail "the program did not end after showing the slot"
wait "$program"
[ $? -eq 0 ] || fail "the cycle: did not end with 0"
[ "$(cat "$work/launched")" = "scale=" ] || fail "the game inherited $(cat "$work/launched")"
kill "$cover"

passed "Steam's game mode"
