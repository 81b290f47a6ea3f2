#!/bin/sh
# "QUILPIK --help" and "--version" answer on standard output and end with 0; a switch or an
# argument that the program does not know gets the usage on standard error and 2. None of
# them opens a window, so they answer without a display. The manual page names every switch
# that the help names, and the formatter finds nothing wrong in it.
#
#   sh switches-test.sh QUILPIK VERSION MANUAL_PAGE
set -u

quilpik=$1
version=$2
manual=$3
. "$(dirname "$0")/../support/checks.sh"
# run ARGS...: the program without a display, its output in $work/out and $work/err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quilpik" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

run --help
[ "$status" = 0 ] || fail "--help: ended with $status"
[ ! -s "$work/err" ] || fail "--help: said \"$(cat "$work/err")\""
head -n 1 "$work/out" | grep -q "^使い方: QUILPIK " || fail "--help: begins \"$(head -n 1 "$work/out")\""
switches=$(grep -o -- '--[a-z]*' "$work/out" | sort -u | tr '\n' ' ')
[ "$switches" = "-- --help --sync --version --where --wrap " ] || fail "--help names the switches $switches"
for switch in --where --sync --wrap --help --version; do
    grep -q -- "^  $switch" "$work/out" || fail "--help has no line that explains $switch"
done

run --version
[ "$status" = 0 ] || fail "--version: ended with $status"
[ "$(cat "$work/out")" = "QuilPik $version" ] || fail "--version: printed \"$(cat "$work/out")\""
[ ! -s "$work/err" ] || fail "--version: said \"$(cat "$work/err")\""

# What the program does not know: the first word it does not understand is named.
for words in "--helpme|--helpme" "-h|-h" "--version --help|--help" "--where now|now" "--sync now|now" "Vardsave.dat|Vardsave.dat" \
    "-platform|-platform" "--|--"; do
    given=${words%|*}
    named=${words#*|}
    # shellcheck disable=SC2086  # one argument a word
    run $given
    [ "$status" = 2 ] || fail "\"$given\": ended with $status, not 2"
    [ ! -s "$work/out" ] || fail "\"$given\": printed \"$(cat "$work/out")\""
    case $named in -*) what="不明なオプションです" ;; *) what="不明な引数です" ;; esac
    [ "$(sed -n 1p "$work/err")" = "QUILPIK: $what: $named" ] || fail "\"$given\": said \"$(sed -n 1p "$work/err")\""
    sed -n 2p "$work/err" | grep -q "^使い方: QUILPIK " || fail "\"$given\": no usage, but \"$(cat "$work/err")\""
done

# The manual page.
if command -v man >/dev/null 2>&1; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" >"$work/page" 2>"$work/page-warnings" ||
        fail "man could not format $manual"
    [ ! -s "$work/page-warnings" ] || fail "the manual page: $(cat "$work/page-warnings")"
    for switch in --where --sync --wrap --help --version; do
        grep -q -- "^       $switch" "$work/page" || fail "the manual page explains no $switch"
    done
else
    echo "man is not installed: the manual page is not looked at"
fi

passed "the switches"
