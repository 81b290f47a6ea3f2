# What the scripts share, sourced from the repository's root: ". scripts/lib.sh".

# as_root COMMAND...: runs COMMAND as root, through sudo when not root already.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_missing PACKAGE...: installs from Debian's archive those that are not installed.
install_missing() {
    missing=""
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing="$missing $package"
    done
    [ -n "$missing" ] || return 0
    echo "Installing:$missing" >&2
    as_root apt-get update -qq
    # shellcheck disable=SC2086  # one word per package
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# configure_windows_build FOLDER QT [CMAKE_ARGUMENT...]: configures the cross build for
# Windows in FOLDER: mingw-w64 chain-loaded by the toolchain of Qt for Windows in QT (the
# folder scripts/build-qt-windows prints), with Debian's Qt host tools.
configure_windows_build() {
    windows_build=$1
    windows_qt=$2
    shift 2
    cmake -S . -B "$windows_build" -G Ninja "$@" \
          -DCMAKE_TOOLCHAIN_FILE="$windows_qt/lib/cmake/Qt6/qt.toolchain.cmake" \
          -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
          -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
}

# throwaway_wine_prefix: from here on Wine runs in a new prefix, $WINEPREFIX, made at once in
# the folder $scratch: quiet, without the Mono and Gecko installers, and with what Wine keeps
# of the desktop (its menu entries, the trash that is its Recycle Bin) in $scratch too, not
# in the user's. The folder and the prefix's Wine server go at the script's exit.
throwaway_wine_prefix() {
    scratch=$(mktemp -d)
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
    export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all XDG_DATA_HOME="$scratch/data"
    export WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot -i >/dev/null 2>&1
}

# one_wine_server: once the server that the set-up started has ended, starts one that stays
# for the rest of the script, rather than one (seconds) for each program.
one_wine_server() {
    wineserver -w
    wineserver -p
}

# japanese_font_for_wine: the windows' Japanese font, from Debian's package, in the prefix's
# fonts, as a Japanese Windows has one.
japanese_font_for_wine() {
    ln -sf /usr/share/fonts/opentype/ipafont-gothic/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# build_program FOLDER: builds in FOLDER what running QuilPik needs, the program and the
# stand-in game, and nothing else (enough for the package too).
build_program() {
    cmake -S . -B "$1" -G Ninja
    cmake --build "$1" --target QUILPIK JPvard
}

# The virtual screen: as large as the windows' tests expect, kept when its last client ends
# (a test's program may be the first of several to connect).
virtual_screen_args="-screen 0 1280x1024x24 -noreset"

# on_virtual_screen COMMAND...: runs COMMAND on a virtual screen of its own.
on_virtual_screen() {
    xvfb-run -a -s "$virtual_screen_args" "$@"
}

# on_a_screen COMMAND...: runs COMMAND on the display, or on a virtual screen when there is none.
on_a_screen() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else on_virtual_screen "$@"; fi
}

# need_a_screen "$0" ARGS...: without a display, runs the script again on a virtual screen
# in its place; with one, returns.
need_a_screen() {
    [ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "$virtual_screen_args" "$@"
}

# within SECONDS COMMAND...: runs COMMAND until it succeeds; fails when SECONDS have passed.
within() {
    within_end=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$within_end" ] || return 1
        sleep 0.2
    done
}

# window_drawn WINDOW [BEFORE]: waits up to 30 seconds until the X window (an id, or root)
# is drawn: its picture has more than one colour and is the same in two looks in a row (and
# differs from BEFORE, a picture taken earlier with look_at). Needs ImageMagick.
window_drawn() {
    drawn_pictures=$(mktemp -d)
    drawn_status=0
    within 30 picture_settled "$1" "$drawn_pictures/last" "${2:-$drawn_pictures/none}" || drawn_status=$?
    rm -rf "$drawn_pictures"
    return "$drawn_status"
}
# look_at WINDOW FILE: the window's picture now, without time stamps, so that two compare.
look_at() {
    import -window "$1" "ppm:$2" 2>/dev/null
}
picture_settled() {
    look_at "$1" "$2.now" || return 1
    if [ "$(identify -format %k "$2.now")" -gt 1 ] && cmp -s "$2.now" "$2" && ! cmp -s "$2.now" "$3"; then
        return 0
    fi
    mv "$2.now" "$2"
    return 1
}

# add_source_entries PACKAGE: lets apt-get fetch Debian's source package PACKAGE, adding a
# deb-src entry for the machine's own archive (as root) when it has none.
add_source_entries() {
    [ -z "$(apt-cache showsrc "$1" 2>/dev/null)" ] || return 0
    echo "adding a deb-src entry for Debian's archive" >&2
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    as_root apt-get update -qq
}

# windows_sdl_config: prints the folder of the CMake files of SDL for Windows
# (scripts/build-sdl-windows), or nothing, saying so, where its source cannot be had.
windows_sdl_config() {
    sdl_status=0
    sdl=$(scripts/build-sdl-windows) || sdl_status=$?
    case $sdl_status in
    0) echo "$sdl/lib/cmake/SDL2" ;;
    3) echo "no SDL for Windows: QUILPIK.EXE is built without game controller support" >&2 ;;
    *) return 1 ;;
    esac
}
