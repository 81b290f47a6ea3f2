#!/bin/sh
# "QUILPIK --where" prints the Wine prefix and the game's folder the program would use, or
# why the game counts as not installed, and answers without a display.
#
#   sh where-test.sh QUILPIK MAKE_GAME_PREFIX GAME_EXE
set -u

quilpik=$1
make_prefix=$2
game=$3
. "$(dirname "$0")/../support/checks.sh"
# A copy in a folder of its own, whose settings file (which may remember a prefix) is the test's.
mkdir -p "$work/app"
cp "$quilpik" "$work/app/QUILPIK"
quilpik=$work/app/QUILPIK
# where HOME [WINEPREFIX]: runs the switch with nothing else of the caller's environment
# that could point to a prefix or a display; its output in $work/out and $work/err.
where() {
    home=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u WINEPREFIX -u XDG_CONFIG_HOME \
        -u XDG_DATA_HOME HOME="$home" ${1+WINEPREFIX="$1"} \
        "$quilpik" --where >"$work/out" 2>"$work/err"
}
expect() {  # expect WHAT STATUS OUT ERR: the last run ended with STATUS and printed OUT and ERR
    [ "$2" = "$status" ] || fail "$1: ended with $status, not $2"
    [ "$(cat "$work/out")" = "$3" ] || fail "$1: printed \"$(cat "$work/out")\""
    [ "$(cat "$work/err")" = "$4" ] || fail "$1: said \"$(cat "$work/err")\""
}
make_prefix() {
    sh "$make_prefix" "$1" "$game" >/dev/null || fail "make-game-prefix $1"
}

# Not installed: where the prefix was looked for, how many prefixes were read, and that
# $WINEPREFIX chooses one.
looked_in="探した場所: ~/.wine、Lutris、Bottles、PlayOnLinux、Steam（Proton）、Heroic"
chooses="ゲームのあるプレフィックスを環境変数WINEPREFIXで指定することもできます。"
empty_home="$work/empty home"
mkdir -p "$empty_home"
where "$empty_home"
status=$?
expect "no prefix anywhere" 1 "" "Vardo Quilがインストールされていません。
$looked_in
読み込んだWineプレフィックス: 0個
$chooses"

# Two prefixes without the game, one of them Steam's.
other_home="$work/other home"
make_prefix "$other_home/.wine"
make_prefix "$other_home/.local/share/Steam/steamapps/compatdata/1234/pfx"
sed -i '/vardo quil/,$d' "$other_home/.wine/system.reg" "$other_home/.local/share/Steam/steamapps/compatdata/1234/pfx/system.reg"
where "$other_home"
status=$?
expect "two prefixes without the game" 1 "" "Vardo Quilがインストールされていません。
$looked_in
読み込んだWineプレフィックス: 2個
$chooses"

# The game in Steam's Proton prefix is found.
rm -rf "$other_home/.local/share/Steam/steamapps/compatdata/1234/pfx"
make_prefix "$other_home/.local/share/Steam/steamapps/compatdata/1234/pfx"
where "$other_home"
status=$?
steam_prefix="$other_home/.local/share/Steam/steamapps/compatdata/1234/pfx"
expect "the game in Steam's prefix" 0 "Wineプレフィックス: $steam_prefix
ゲームのフォルダ: $steam_prefix/dosdevices/c:/Program Files/Vardo Quil/" ""

home="$work/home"
make_prefix "$home/.wine"
where "$home"
status=$?
expect "the game in ~/.wine" 0 "Wineプレフィックス: $home/.wine
ゲームのフォルダ: $home/.wine/dosdevices/c:/Program Files/Vardo Quil/" ""

# $WINEPREFIX alone is looked at, even where ~/.wine holds the game too.
chosen="$work/chosen prefix"
make_prefix "$chosen"
where "$home" "$chosen"
status=$?
expect "the game in \$WINEPREFIX" 0 "Wineプレフィックス: $chosen
ゲームのフォルダ: $chosen/dosdevices/c:/Program Files/Vardo Quil/" ""
where "$home" "$empty_home"
status=$?
expect "\$WINEPREFIX without the game" 1 "" "Vardo Quilがインストールされていません。
探した場所: 環境変数WINEPREFIXのプレフィックス（$empty_home）
読み込んだWineプレフィックス: 0個
WINEPREFIXを設定しなければ、各ランチャーのプレフィックスからも探します。"

# A prefix that the user chose once, remembered in the settings file: looked in after
# $WINEPREFIX and before the search, and named when it no longer holds the game.
printf '[QuilPik]\r\nWinePrefix=%s\r\n' "$chosen" >"$work/app/QUILPIK.INI"
where "$home"
status=$?
expect "the remembered prefix" 0 "Wineプレフィックス: $chosen
ゲームのフォルダ: $chosen/dosdevices/c:/Program Files/Vardo Quil/" ""
where "$home" "$empty_home"
status=$?
expect "\$WINEPREFIX before the remembered prefix" 1 "" "Vardo Quilがインストールされていません。
探した場所: 環境変数WINEPREFIXのプレフィックス（$empty_home）
読み込んだWineプレフィックス: 0個
WINEPREFIXを設定しなければ、各ランチャーのプレフィックスからも探します。"
printf '[QuilPik]\r\nWinePrefix=%s\r\n' "$empty_home" >"$work/app/QUILPIK.INI"
where "$empty_home"
status=$?
expect "a remembered prefix without the game" 1 "" "Vardo Quilがインストールされていません。
選んであったWineプレフィックス（$empty_home）にはありません。
$looked_in
読み込んだWineプレフィックス: 0個
$chooses"
rm "$work/app/QUILPIK.INI"

# The game's key without its folder value names the game but does not install it.
sed -i '/FilePathToHDD/d' "$chosen/system.reg"
grep -qi 'vardo quil' "$chosen/system.reg" || fail "the key went with the value"
where "$empty_home" "$chosen"
status=$?
expect "the key without the folder" 1 "" "Vardo Quilがインストールされていません。
探した場所: 環境変数WINEPREFIXのプレフィックス（$chosen）
読み込んだWineプレフィックス: 1個
WINEPREFIXを設定しなければ、各ランチャーのプレフィックスからも探します。"

# A registry file that cannot be read is told apart from a missing game.
unreadable="$work/unreadable"
mkdir -p "$unreadable/system.reg"
where "$empty_home" "$unreadable"
status=$?
[ "$status" = 1 ] || fail "an unreadable registry: ended with $status"
[ -s "$work/out" ] && fail "an unreadable registry: printed \"$(cat "$work/out")\""
head -n 1 "$work/err" | grep -qx "Wineのレジストリファイルを読み込めません。" ||
    fail "an unreadable registry: said \"$(cat "$work/err")\""

passed "QUILPIK --where"
