#!/bin/sh
# The windows as a screen reader finds them, read through AT-SPI by SCRIPT (accessible_names.py,
# or screen_reader.py, which hears them through Orca; desktop_notice.py drives them so and
# listens on the same session bus for the desktop's notices) on a virtual screen of the test's own
# (where no other test's program is taken for a running copy), with the program in a folder
# of its own beside a Wine prefix with the stand-in game. ARGS go on to SCRIPT.
#
#   sh accessible-names-test.sh SCRIPT QUILPIK MAKE_GAME_PREFIX GAME_EXE [ARGS...]
set -eu

script=$1
quilpik=$2
make_prefix=$3
game=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
lib_sh=$here/../../scripts/lib.sh
. "$lib_sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sh "$make_prefix" "$work/prefix" "$game" >/dev/null
mkdir -p "$work/home" "$work/app/1"
mkdir -m 700 "$work/runtime"
cp "$quilpik" "$work/app/QUILPIK"
printf 'save' >"$work/app/1/Vardsave.dat"
# A version that left slot 1 once, whose record is gone.
mkdir -p "$work/app/history/1"
printf 'old' >"$work/app/history/1/00000001-20240506T090500Z.dat"
# "ボブ" and "四十時間" in code page 932, as the settings file holds them.
printf '[P1]\r\nName=\203\173\203\165\r\nComment=\216\154\217\134\216\236\212\324\r\n' >"$work/app/QUILPIK.INI"

# Debian's own Python, which has the AT-SPI bindings; a per-user folder of the test's own, so
# that no copy of the program that another test runs is taken for this one.
env -u WAYLAND_DISPLAY HOME="$work/home" WINEPREFIX="$work/prefix" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    xvfb-run -a -s "$virtual_screen_args" \
    dbus-run-session -- /usr/bin/python3 "$here/$script" "$work/app/QUILPIK" "$lib_sh" "$@"
