#!/bin/sh
# Run by ctest after the tests (CTestCustom.cmake): prints why each test that
# was skipped in this run was skipped, from the notes the tests left.
# Usage: skip_notes.sh NOTES_DIR
notes=$1
[ -d "$notes" ] || exit 0
set -- "$notes"/*
[ -e "$1" ] || exit 0
echo "Why tests were skipped:"
for note in "$@"; do
    printf '  %s: %s\n' "$(basename "$note")" "$(head -n 1 "$note")"
done
