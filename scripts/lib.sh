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
