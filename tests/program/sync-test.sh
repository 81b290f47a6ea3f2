#!/bin/sh
# "QUILPIK --sync" between two program folders that share a place: a plain folder with no
# rclone on the PATH, and a webdav remote on rclone's WebDAV server on 127.0.0.1 reached
# through a test RCLONE_CONFIG. No display and no game. A line per slot that changed on
# standard output; 0 when all agree, 1 when it could not sync (the reason on standard error,
# nothing changed), 2 when a conflict was kept in a history.
#
#   sh sync-test.sh QUILPIK
set -u

quilpik=$1
. "$(dirname "$0")/../support/checks.sh"
mkdir -p "$work/home" "$work/no-programs"

server=
stop_server() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    server=
}
trap 'stop_server; rm -rf "$work"' EXIT
# start_server: rclone's WebDAV server for $work/served, its remote "dav" in $work/rclone.conf.
start_server() {
    mkdir -p "$work/served"
    rclone serve webdav "$work/served" --addr 127.0.0.1:0 --config "$work/rclone.conf" \
        >/dev/null 2>"$work/server.log" &
    server=$!
    tries=0
    while [ $tries -lt 300 ]; do
        address=$(sed -n 's|.*started on \[\{0,1\}http://\(127\.0\.0\.1:[0-9]*\).*|\1|p' "$work/server.log" | head -n 1)
        if [ -n "$address" ]; then
            printf '[dav]\ntype = webdav\nurl = http://%s/\nvendor = other\n' "$address" >"$work/rclone.conf"
            return 0
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}

# machine NAME PLACE: a program folder $work/NAME that syncs with PLACE as NAME.
machine() {
    mkdir -p "$work/$1"
    cp "$quilpik" "$work/$1/QUILPIK"
    printf '[QuilPik]\r\nSyncTo=%s\r\nDeviceName=%s\r\n' "$2" "$1" >"$work/$1/QUILPIK.INI"
}
# put NAME SLOT TEXT [STAMP]: the slot's save, as the game writes one.
put() {
    mkdir -p "$work/$1/$2"
    printf '%s' "$3" >"$work/$1/$2/Vardsave.dat"
    touch -d "@${4:-1704103200}" "$work/$1/$2/Vardsave.dat"
}
# name NAME SLOT TEXT: the slot's name in the settings file, as an edit stores it.
name() {
    if grep -q "^\[P$2\]" "$work/$1/QUILPIK.INI"; then
        sed -i "/^\[P$2\]/,/^\[/s/^Name=.*/Name=$3\r/" "$work/$1/QUILPIK.INI"
    else
        printf '[P%s]\r\nName=%s\r\n' "$2" "$3" >>"$work/$1/QUILPIK.INI"
    fi
}
save_of() {
    if [ -f "$work/$1/$2/Vardsave.dat" ]; then cat "$work/$1/$2/Vardsave.dat"; else echo "(none)"; fi
}
versions_of() {  # the number of versions in the slot's history
    ls "$work/$1/history/$2" 2>/dev/null | grep -c '\.dat$'
}
# sync NAME: the switch, with nothing of the caller's display; out, err and status in $work.
sync_now() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u WINEPREFIX HOME="$work/home" \
        XDG_RUNTIME_DIR="$work/home" PATH="$path" ${config:+RCLONE_CONFIG="$config"} \
        "$work/$1/QUILPIK" --sync >"$work/out" 2>"$work/err"
    status=$?
}
expect() {  # expect WHAT STATUS OUT [ERR]: the last sync ended with STATUS and printed OUT (and ERR)
    [ "$2" = "$status" ] || fail "$1: ended with $status, not $2 (said \"$(cat "$work/err")\")"
    [ "$(cat "$work/out")" = "$3" ] || fail "$1: printed \"$(cat "$work/out")\""
    if [ $# -ge 4 ]; then
        [ "$(cat "$work/err")" = "$4" ] || fail "$1: said \"$(cat "$work/err")\""
    fi
}

# The rule's table, row by row: how both machines start (after a first sync that agreed on
# slot 1 = "agreed", named "Quil"), what each then changes, and what the second machine's
# sync prints and returns. A changes first and syncs, then B.
#   row|A's change|B's change|B's status|B's output|B's slot 1 afterwards
rows='the same save on both|||0||agreed
only theirs changed|put A 1 "played on A" 1704200000||0|セーブファイル 1番に「A」のセーブを取り込みました。|played on A
only ours changed||put B 1 "played on B" 1704200000|0|セーブファイル 1番を同期先に送りました。|played on B
both changed, to different saves|put A 1 "played on A" 1704200000|put B 1 "played on B" 1704300000|2|セーブファイル 1番は「A」でも別に変わっていました。「A」のセーブは履歴に入れました。\nセーブファイル 1番を同期先に送りました。|played on B
theirs emptied, ours unchanged|rm "$work/A/1/Vardsave.dat"||0|セーブファイル 1番を「A」に合わせて削除しました。|(none)
theirs emptied, ours changed|rm "$work/A/1/Vardsave.dat"|put B 1 "played on B" 1704300000|0|セーブファイル 1番を同期先に送りました。|played on B
only names changed|name A 1 Boss||0|セーブファイル 1番の名前とコメントを「A」に合わせました。|agreed
names changed on both|name A 1 Boss|name B 1 Mine|0|セーブファイル 1番を同期先に送りました。|agreed'

# run_rows KIND PLACE_OF: every row over places of the kind; PLACE_OF ROW gives SyncTo.
run_rows() {
    kind=$1
    n=0
    while IFS='|' read -r row a_change b_change b_status b_out b_slot; do
        n=$((n + 1))
        b_out=$(printf '%b' "$b_out")
        place=$($2 $n)
        rm -rf "$work/A" "$work/B"
        machine A "$place"
        machine B "$place"
        put A 1 agreed
        name A 1 Quil
        sync_now A
        expect "$kind, $row: A's first sync" 0 "セーブファイル 1番を同期先に送りました。"
        sync_now B
        expect "$kind, $row: B's first sync" 0 "セーブファイル 1番に「A」のセーブを取り込みました。"
        [ "$(save_of B 1)" = agreed ] || fail "$kind, $row: B's first sync took \"$(save_of B 1)\""

        eval "$a_change"
        sync_now A
        [ "$status" = 0 ] || fail "$kind, $row: A's sync ended with $status ($(cat "$work/err"))"
        eval "$b_change"
        sync_now B
        expect "$kind, $row" "$b_status" "$b_out"
        [ "$(save_of B 1)" = "$b_slot" ] || fail "$kind, $row: B's slot 1 holds \"$(save_of B 1)\""
        case $row in
        "both changed, to different saves")
            [ "$(cat "$work/err")" = "セーブファイル 1番は「A」でも変わっていました。こちらのセーブを残し、「A」のセーブは履歴に入れました。" ] ||
                fail "$kind, $row: told \"$(cat "$work/err")\""
            [ "$(versions_of B 1)" = 1 ] || fail "$kind, $row: B's history holds $(versions_of B 1) versions"
            # A keeps both the same way.
            sync_now A
            [ "$status" = 2 ] || fail "$kind, $row: A's sync after the conflict ended with $status"
            [ "$(save_of A 1)" = "played on A" ] || fail "$kind, $row: A's slot holds \"$(save_of A 1)\""
            [ "$(versions_of A 1)" = 1 ] || fail "$kind, $row: A's history holds $(versions_of A 1) versions"
            ;;
        "names changed on both")
            grep -q 'Name=Mine' "$work/B/QUILPIK.INI" || fail "$kind, $row: B's name went"
            case $(cat "$work/err") in
            *「A」の名前：Boss*) ;;
            *) fail "$kind, $row: told \"$(cat "$work/err")\"" ;;
            esac
            ;;
        "only names changed")
            grep -q 'Name=Boss' "$work/B/QUILPIK.INI" || fail "$kind, $row: B's name did not come"
            ;;
        "only theirs changed"|"theirs emptied, ours unchanged")
            [ "$(versions_of B 1)" = 1 ] || fail "$kind, $row: B's history holds $(versions_of B 1) versions"
            ;;
        esac
        # Once more: all agree, nothing printed.
        sync_now B
        expect "$kind, $row: again" 0 ""
    done <<EOF
$rows
EOF
}

folder_place() {
    mkdir -p "$work/places/$1"
    echo "$work/places/$1"
}
path=$work/no-programs
config=
run_rows folder folder_place

# It could not sync: 1, the reason on standard error, nothing changed.
rm -rf "$work/A" "$work/B"
machine A "$work/places/unplugged stick"
put A 1 one
sync_now A
expect "a folder that is not there" 1 ""
case $(cat "$work/err") in
同期できませんでした。*) ;;
*) fail "a folder that is not there: said \"$(cat "$work/err")\"" ;;
esac
[ "$(save_of A 1)" = one ] && [ ! -e "$work/places/unplugged stick" ] || fail "a folder that is not there: something changed"
machine B ""
sync_now B
expect "no place" 1 "" "同期先が設定されていません。
「ﾌｧｲﾙ」メニューの「同期先の設定」か、設定ファイルの[QuilPik]のSyncTo=で設定して下さい。"
rm -rf "$work/B"
machine B "dav:anything"
put B 1 one
sync_now B
expect "rclone missing" 1 ""
case $(cat "$work/err") in
同期できませんでした。?*rclone*) ;;
*) fail "rclone missing: said \"$(cat "$work/err")\"" ;;
esac
[ "$(save_of B 1)" = one ] && [ "$(versions_of B 1)" = 0 ] || fail "rclone missing: the slot changed"

if ! command -v rclone >/dev/null; then
    echo "rclone is not installed: the WebDAV rows are left out"
    passed program_sync
    exit 0
fi
start_server || fail "rclone serve webdav did not start: $(cat "$work/server.log")"
path=$(dirname "$(command -v rclone)"):/usr/bin:/bin
config=$work/rclone.conf
dav_place() {
    echo "dav:row-$1"
}
run_rows WebDAV dav_place

# The server stopped: 1, rclone's reason, nothing changed; back again, the sync goes through.
rm -rf "$work/A"
machine A "dav:stopped"
put A 1 one
stop_server
sync_now A
expect "the server stopped" 1 ""
case $(cat "$work/err") in
同期できませんでした。?*) ;;
*) fail "the server stopped: said \"$(cat "$work/err")\"" ;;
esac
[ "$(save_of A 1)" = one ] && [ "$(versions_of A 1)" = 0 ] || fail "the server stopped: the slot changed"
passed program_sync
