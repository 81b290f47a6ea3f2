#!/bin/sh
# The menu entry passes desktop-file-validate without an error, a warning or a hint (two
# main categories, for one, make menus show the program twice).
#
#   desktop-entry-test.sh ENTRY
set -u
if ! command -v desktop-file-validate >/dev/null 2>&1; then
    echo "desktop-file-validate is not installed (desktop-file-utils, scripts/install-deps)" >&2
    exit 77
fi
said=$(desktop-file-validate "$1" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$said" ]; then
    echo "FAIL: desktop-file-validate: $said" >&2
    exit 1
fi
echo "the desktop entry is valid"
