#!/bin/sh
# The pictures are sharp at any scale: the real program is shown at the single and at the
# double scale (QT_SCALE_FACTOR) on an X server of the test's own, and in the screenshots the
# double scale's pictures (the buttons', the About box's, the import chooser's drives) have
# finer steps than the single scale's enlarged (picture_sharpness). The screenshots stay in
# SCREENSHOT_DIR.
#
#   sh sharp-pictures-test.sh QUILPIK MAKE_GAME_PREFIX GAME_EXE PICTURE_SHARPNESS SCREENSHOT_DIR
set -u

quilpik=$1
make_prefix=$2
game=$3
sharpness=$4
screenshots=$5
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../../scripts/lib.sh"
mkdir -p "$screenshots"

sh "$make_prefix" "$work/prefix" "$game" >/dev/null || fail "make-game-prefix"
mkdir -p "$work/app" "$work/run"
chmod 700 "$work/run"
cp "$quilpik" "$work/app/QUILPIK"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
program=""
trap 'kill $program "$server" 2>/dev/null; rm -rf "$work"' EXIT
within 10 test -s "$work/display" || fail "no X server"
export DISPLAY=":$(cat "$work/display")"

window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shows() { [ -n "$(window "$1")" ]; }
# shot SCALE NAME TITLE: waits for the window, keeps the screen's picture as NAME-SCALE.png
# and the window's place as NAME_X, NAME_Y, NAME_H (device pixels).
shot() {
    within 20 shows "$3" || { fail "scale $1: no window \"$3\""; return 1; }
    window_drawn "$(window "$3")" || fail "scale $1: \"$3\" was not drawn"
    import -window root "$screenshots/$2-$1.png"
    eval "$(xdotool getwindowgeometry --shell "$(window "$3")" | sed "s/^/$2_/")"
}
main='Vardo Quil セーブファイル選択'
about='バージョン情報'
chooser='ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択'
for scale in 1 2; do
    env WINEPREFIX="$work/prefix" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
        "$work/app/QUILPIK" >"$work/log" 2>&1 &
    program=$!
    shot $scale main "$main" || break
    # The main window's client area is its lowest 265 x 523 pixels, below the menu bar.
    eval "client_x_$scale=$main_X client_y_$scale=$((main_Y + main_HEIGHT - 265 * scale))"
    xdotool windowfocus --sync "$(window "$main")"
    xdotool key alt+h a
    shot $scale about "$about" || break
    eval "about_x_$scale=$about_X about_y_$scale=$about_Y"
    xdotool windowfocus --sync "$(window "$about")" key Return
    within 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^$about\$')\" ]" || fail "the About box stayed"
    xdotool windowfocus --sync "$(window "$main")"
    xdotool key alt+f i
    shot $scale chooser "$chooser" || break
    eval "chooser_x_$scale=$chooser_X chooser_y_$scale=$chooser_Y"
    # Esc ends the chooser wherever its focus is (a slow start may not have given it yet).
    xdotool windowfocus --sync "$(window "$chooser")" key Escape
    within 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^$chooser\$')\" ]" || fail "the chooser stayed"
    kill "$program"
    wait "$program" 2>/dev/null
    program=""
done

# finer WHAT NAME ORIGIN X Y W H COLOUR MARGIN: the picture in the rectangle (in the single
# scale's pixels, from the window's ORIGIN) is finer at the double scale.
finer() {
    x1=$(eval echo "\$${3}_x_1") y1=$(eval echo "\$${3}_y_1")
    x2=$(eval echo "\$${3}_x_2") y2=$(eval echo "\$${3}_y_2")
    "$sharpness" "$screenshots/$2-1.png" $((x1 + $4)) $((y1 + $5)) "$6" "$7" \
        "$screenshots/$2-2.png" $((x2 + 2 * $4)) $((y2 + 2 * $5)) $((2 * $6)) $((2 * $7)) "$8" "$9" ||
        fail "$1 is not finer at the double scale"
}
if [ "$failures" -eq 0 ]; then
    finer "the start button's jewel" main client 88 225 145 30 ffff00 3
    finer "the exit button's cross" main client 296 225 145 30 ff0000 2
    finer "the About box's icon" about about 6 8 281 161 ffff00 3
    # The drives' lights, in the tree's column of pictures one level in (the computer's light,
    # one level out, is left of it).
    finer "the import chooser's drives" chooser chooser 26 48 30 90 00ff00 9
fi

passed "the pictures at the double scale"
