#!/bin/sh
# Makes a prefix with scripts/make-game-prefix and plays the installed stand-in game in it.
#
#   sh make-game-prefix-test.sh SCRIPT GAME_EXE
set -u

script=$1
game=$2
. "$(dirname "$0")/../support/checks.sh"
expect_file() {  # expect_file FILE TEXT: FILE holds exactly TEXT
    if [ "$(cat "$1" 2>/dev/null; echo .)" != "$2." ]; then
        fail "$1 holds:"
        cat "$1" >&2 2>/dev/null
    fi
}

# A space in the prefix's own path, as in a home folder that has one.
prefix="$work/game prefix"
sh "$script" "$prefix" "$game" > "$work/made" 2>&1 || fail "the script failed: $(cat "$work/made")"
game_dir="$prefix/drive_c/Program Files/Vardo Quil"

sed 's/\] [0-9][0-9]*$/] STAMP/' "$prefix/system.reg" > "$work/registry"
expect_file "$work/registry" 'WINE REGISTRY Version 2
;; All keys relative to \\Machine
;; Made by make-game-prefix

#arch=win64

[Software\\Wow6432Node\\vardo quil] STAMP
"FilePathToHDD"="C:\\Program Files\\Vardo Quil"
'
if [ ! -L "$prefix/dosdevices/c:" ] || [ "$(readlink "$prefix/dosdevices/c:")" != ../drive_c ]; then
    fail "dosdevices/c: is not a link to ../drive_c"
fi
[ -d "$prefix/dosdevices/c:/Program Files/Vardo Quil" ] || fail "the game folder is not reached through c:"
if [ -L "$game_dir/JPvard.exe" ] || ! [ -x "$game_dir/JPvard.exe" ] || ! cmp -s "$game" "$game_dir/JPvard.exe"; then
    fail "JPvard.exe is not an executable copy of $game"
fi
for told in "$prefix" "$game_dir" "WINEPREFIX='$prefix'"; do
    grep -qF "$told" "$work/made" || fail "the script does not tell $told: $(cat "$work/made")"
done

play() {  # play SCRIPT: runs the installed game once
    VARDO_QUIL_SCRIPT=$1 VARDO_QUIL_LOG="$work/log" timeout 60 "$game_dir/JPvard.exe" ||
        fail "the game ended with $? on \"$1\""
}
play 'save=hello;quit'
expect_file "$work/log" 'start new
saved hello
quit
'
expect_file "$game_dir/Vardsave.dat" hello
play 'quit'
expect_file "$work/log" 'start new
saved hello
quit
start hello
quit
'

# Again on its own prefix: the game is renewed, the save stays.
printf 'older game' > "$game_dir/JPvard.exe"
sh "$script" "$prefix" "$game" > "$work/made" 2>&1 || fail "a second run on the prefix failed: $(cat "$work/made")"
cmp -s "$game" "$game_dir/JPvard.exe" || fail "a second run did not renew JPvard.exe"
expect_file "$game_dir/Vardsave.dat" hello

# Without GAME_EXE the game comes from the repository's build folder.
mkdir -p "$work/repo/scripts" "$work/repo/build"
cp "$script" "$work/repo/scripts/make-game-prefix"
printf 'built game' > "$work/repo/build/JPvard.exe"
sh "$work/repo/scripts/make-game-prefix" "$work/from build" > /dev/null 2>&1 || fail "no game from the build folder"
expect_file "$work/from build/drive_c/Program Files/Vardo Quil/JPvard.exe" 'built game'

# Refusals leave everything as it was.
mkdir "$work/other"
printf 'WINE REGISTRY Version 2\n' > "$work/other/system.reg"
if sh "$script" "$work/other" "$game" 2> "$work/error"; then
    fail "the script wrote into a folder it did not make"
fi
grep -qF "$work/other" "$work/error" || fail "no clear message for a folder not made by the script: $(cat "$work/error")"
[ "$(ls -A "$work/other")" = system.reg ] || fail "the refused folder was changed"
expect_file "$work/other/system.reg" 'WINE REGISTRY Version 2
'

if sh "$script" "$work/no game" "$work/missing/JPvard.exe" 2> "$work/error"; then
    fail "the script went on without a game executable"
fi
grep -qF "$work/missing/JPvard.exe" "$work/error" || fail "no clear message for a missing game: $(cat "$work/error")"
[ ! -e "$work/no game" ] || fail "a prefix was made without a game"

passed make-game-prefix
