#!/bin/sh
# The launch cycle of the real QUILPIK.EXE under Wine, as a user goes through it: the game's
# key written by Wine's own reg.exe, the stand-in game installed at that path, the program
# installed as it is released (cmake --install) into a program folder and started there,
# its start button clicked on the X screen. Checks that the game starts with slot 1's save,
# that a second copy of the program is refused while the game's window is up, that the save
# comes back into slot 1, that the other windows open from the menu and an export writes
# the set, and that the settings file is written in code page 932. Leaves a screenshot of
# each window in SHOTS.
#
#   launch-cycle-under-wine.sh BUILD_DIR SHOTS
#
# Needs WINEPREFIX (a prefix whose server runs), DISPLAY, xdotool and ImageMagick.
set -eu
. "$(dirname "$0")/../../scripts/lib.sh"
build=$1
shots=$2
main_title="Vardo Quil セーブファイル選択"

work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    wine reg delete 'HKLM\SOFTWARE\vardo quil' /reg:32 /f >/dev/null 2>&1 || true
    rm -rf "$work" "$WINEPREFIX/drive_c/quilpik-sets"
}
trap cleanup EXIT
# A failure says what was on the screen and what the program printed, for a run that cannot
# be watched (CI keeps only the output).
fail() {
    echo "FAIL: $*" >&2
    import -window root "$shots/failure.png" 2>/dev/null || true
    echo "windows on the screen:" >&2
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "  $(xdotool getwindowname "$id" 2>/dev/null)" >&2
    done
    for pid in $pids; do
        if kill -0 "$pid" 2>/dev/null; then
            echo "process $pid: running" >&2
        else
            wait "$pid" && status=0 || status=$?
            echo "process $pid: ended with $status" >&2
        fi
    done
    echo "Windows programs running:" >&2
    ps -eo pid,etime,args | grep -i -E '^ *[0-9]+ +[0-9:-]+ +[^ ]*[.]exe( |$)' | sed 's/^/  /' >&2 || true
    for output in "$work"/*.out; do
        [ -s "$output" ] || continue
        echo "$(basename "$output"):" >&2
        sed 's/^/  /' "$output" >&2
    done
    exit 1
}
window() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window "$1")" ]; }
count_windows() { xdotool search --name "^$1\$" 2>/dev/null | wc -l; }
shot() { import -window root "$shots/$1.png"; }
# start_until_shown FOLDER NAME TITLE: starts FOLDER's QUILPIK.EXE, its output into
# $work/NAME.out and its process id into $started, and waits up to 60 seconds for a window
# titled TITLE. A start that Wine ended before the program ran (status 1, nothing printed,
# as tests/windows/run-under-wine.sh tells it; the program never ends so without a box) is
# made once more.
start_until_shown() {
    pids_before=$pids
    for start_attempt in 1 2; do
        (cd "$1" && exec wine QUILPIK.EXE) >"$work/$2.out" 2>&1 &
        started=$!
        pids="$pids_before $started"
        within 60 shown_or_ended "$3" "$started" || return 1
        has_window "$3" && return 0
        wait "$started" && start_status=0 || start_status=$?
        pids=$pids_before
        if [ "$start_attempt" -eq 2 ] || [ "$start_status" -ne 1 ] || [ -s "$work/$2.out" ]; then
            echo "QUILPIK.EXE from $1 ended with status $start_status" >&2
            return 1
        fi
        echo "launch cycle: Wine ended QUILPIK.EXE before it started; starting it again" >&2
    done
}
shown_or_ended() { has_window "$1" || ! kill -0 "$2" 2>/dev/null; }
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
logged() { grep -qx "$1" "$log" 2>/dev/null; }
mkdir -p "$shots"

# The program as released: the executable and what it loads, in a folder of its own.
app=$work/app
cmake --install "$build" --prefix "$app" >/dev/null
mkdir -p "$app/1"
printf 'slot one' >"$app/1/Vardsave.dat"
# A player name the program must keep, in code page 932 as the program stores it.
printf '[P1]\r\nName=勇者の記録\r\n' | iconv -f UTF-8 -t CP932 >"$app/QUILPIK.INI"

# The game: its key through Wine's reg.exe (32-bit view), the stand-in game with the same
# DLLs at that path.
game="$WINEPREFIX/drive_c/Games/Vardo Quil"
rm -rf "$game"
mkdir -p "$game"
wine reg add 'HKLM\SOFTWARE\vardo quil' /v FilePathToHDD /t REG_SZ /d 'C:\Games\Vardo Quil' /reg:32 /f >/dev/null ||
    fail "reg add"
cp "$build/JPvard.exe" "$game/"
cp "$app"/*.dll "$game/"
cp -r "$app/platforms" "$game/"

log=$work/game.log
export VARDO_QUIL_LOG="$(winepath -w "$log")"
# The game keeps its window up long enough for the second copy to be refused, then saves.
export VARDO_QUIL_SCRIPT="wait=20000;save=played;quit"

start_until_shown "$app" quilpik "$main_title" || fail "the main window did not show"
quilpik=$started
window_drawn "$(window "$main_title")" || fail "the main window was not drawn"
shot main-window

# The start button: the window keeps the size it was designed for (523 x 284), the button
# sits at the left of the bottom row.
xdotool mousemove --window "$(window "$main_title")" 161 258 click 1
within 60 logged "start slot one" || fail "the game did not start with slot 1's save: $(cat "$log" 2>/dev/null)"
within 30 has_window "vardo quil" || fail "the game's window did not show"
window_drawn "$(window "vardo quil")" || fail "the game's window was not drawn"
shot game-window

# A second copy, from another folder, while the game's window is up.
second=$work/second
mkdir -p "$second"
cp "$app/QUILPIK.EXE" "$app"/*.dll "$second/"
cp -r "$app/platforms" "$second/"
start_until_shown "$second" second-copy "エラー" || fail "the second copy showed no error while the game runs"
refused=$started
window_drawn "$(window "エラー")" || fail "the second copy's error was not drawn"
shot second-copy-refused
[ "$(count_windows "$main_title")" -eq 1 ] || fail "the second copy opened a main window"
[ ! -e "$second/1" ] || fail "the second copy made slots"
logged quit && fail "the game had ended before the second copy was checked"
# Its box closed, the second copy ends.
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "^エラー\$" | head -n 1)" key Return
within 30 sh -c "! kill -0 $refused 2>/dev/null" || fail "the second copy did not end when its box was closed"

within 60 logged quit || fail "the game did not end"
within 30 file_is "$app/1/Vardsave.dat" played || fail "slot 1 did not get the game's save back"
shot main-window-after-game

# The other windows, opened from the menu as a user opens them: the About box, the import
# chooser, the export chooser with its new-folder box, and the progress window of an export
# into the folder made there.
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
is_shown() { [ -n "$(shown "$1")" ]; }
open_from_menu() {
    main=$(window "$main_title")
    xdotool mousemove --window "$main" 200 40 click 1
    xdotool windowfocus --sync "$main"
    look_at root "$work/before-menu.ppm"
    xdotool key "alt+$1"
    window_drawn root "$work/before-menu.ppm" || fail "the menu did not open"
    xdotool key "$2"
    within 30 is_shown "$3" || fail "$3 did not open from the menu"
    window_drawn "$(shown "$3")" || fail "$3 was not drawn"
}
open_from_menu h a "バージョン情報"
shot about-box
xdotool key Return
within 10 sh -c "! xdotool search --onlyvisible --name '^バージョン情報\$' >/dev/null" || fail "the About box did not close"
open_from_menu f i "ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択"
shot import-chooser
# Its ｷｬﾝｾﾙ button, the right one of two along the bottom (292 x 393).
xdotool mousemove --window "$(shown "ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択")" 197 372 click 1
within 10 sh -c "! xdotool search --onlyvisible --name '^ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択\$' >/dev/null" ||
    fail "the import chooser did not close"
open_from_menu f e "ｾｰﾌﾞﾌｧｲﾙｾｯﾄ書き出しﾌｫﾙﾀﾞの選択"
chooser=$(shown "ｾｰﾌﾞﾌｧｲﾙｾｯﾄ書き出しﾌｫﾙﾀﾞの選択")
# C:\ chosen in the tree, then the buttons along the bottom (292 x 393): フォルダ作成, ＯＫ.
look_at "$chooser" "$work/before-choice.ppm"
xdotool windowfocus --sync "$chooser" key Down
window_drawn "$chooser" "$work/before-choice.ppm" || fail "the export chooser did not take the first folder"
xdotool mousemove --window "$chooser" 53 372 click 1
within 30 is_shown "新規ﾌｫﾙﾀﾞ名の入力" || fail "the new-folder box did not open"
window_drawn "$(shown "新規ﾌｫﾙﾀﾞ名の入力")" || fail "the new-folder box was not drawn"
shot new-folder-box
sets="$WINEPREFIX/drive_c/quilpik-sets"
rm -rf "$sets"
xdotool type quilpik-sets
xdotool key Return
within 10 test -d "$sets" || fail "the new folder was not made"
within 10 sh -c "! xdotool search --onlyvisible --name '^新規ﾌｫﾙﾀﾞ名の入力\$' >/dev/null" ||
    fail "the new-folder box did not close"
window_drawn "$chooser" || fail "the export chooser was not drawn again"
shot export-chooser
xdotool mousemove --window "$chooser" 146 372 click 1
within 10 is_shown "処理中" || fail "the progress window did not show during the export"
shot progress-window
within 30 file_is "$sets/1/Vardsave.dat" played || fail "the export did not write slot 1"
within 30 is_shown "情報" || fail "the export did not say it was done"
shot export-done
# The X focus may still be on the progress window that went away: the box gets it first.
xdotool windowfocus --sync "$(shown "情報")" key Return
within 10 sh -c "! xdotool search --onlyvisible --name '^情報\$' >/dev/null" || fail "the box after the export did not close"

# Closing the program ("現実に帰る", the right button) writes the settings file.
xdotool mousemove --window "$(window "$main_title")" 371 258 click 1
within 30 sh -c "! kill -0 $quilpik 2>/dev/null" || fail "the program did not end"
iconv -f CP932 -t UTF-8 "$app/QUILPIK.INI" >"$work/settings.txt" || fail "QUILPIK.INI is not code page 932"
grep -q '^Name=勇者の記録' "$work/settings.txt" || fail "QUILPIK.INI lost slot 1's name: $(cat "$work/settings.txt")"
if iconv -f UTF-8 -t UTF-8 "$app/QUILPIK.INI" >/dev/null 2>&1; then
    fail "QUILPIK.INI is UTF-8, not code page 932"
fi
echo "launch cycle under Wine: game started with slot 1, second copy refused, save back in slot 1," \
     "every window opened, set exported, settings in code page 932"
