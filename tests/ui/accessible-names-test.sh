#!/bin/sh
# The windows as a screen reader finds them, read through AT-SPI on a virtual screen of the
# test's own (where no other test's program is taken for a running copy), with the program
# in a folder of its own beside a Wine prefix with the stand-in game.
#
#   sh accessible-names-test.sh QUILPIK MAKE_GAME_PREFIX GAME_EXE SCREENSHOT
set -eu

quilpik=$1
make_prefix=$2
game=$3
screenshot=$4
here=$(cd "$(dirname "$0")" && pwd)
lib_sh=$here/../../scripts/lib.sh
. "$lib_sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sh "$make_prefix" "$work/prefix" "$game" >/dev/null
mkdir -p "$work/home" "$work/app/1" "$(dirname "$screenshot")"
mkdir -m 700 "$work/runtime"
cp "$quilpik" "$work/app/QUILPIK"
printf 'save' >"$work/app/1/Vardsave.dat"
# "ボブ" and "四十時間" in code page 932, as the settings file holds them.
printf '[P1]\r\nName=\203\173\203\165\r\nComment=\216\154\217\134\216\236\212\324\r\n' >"$work/app/QUILPIK.INI"

# Debian's own Python, which has the AT-SPI bindings; a per-user folder of the test's own, so
# that no copy of the program that another test runs is taken for this one.
env -u WAYLAND_DISPLAY HOME="$work/home" WINEPREFIX="$work/prefix" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    xvfb-run -a -s "$virtual_screen_args" \
    dbus-run-session -- /usr/bin/python3 "$here/accessible_names.py" "$work/app/QUILPIK" "$lib_sh" "$screenshot"
