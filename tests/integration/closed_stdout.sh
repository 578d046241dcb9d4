#!/bin/sh
# Each program started with its standard output closed (>&-): one whose result
# goes there fails with a message and status 1, as GNU programs do; one that
# prints nothing there runs as usual, and velkrc keeps its classic status.
# Usage: closed_stdout.sh BUILD_DIR
build=$(cd "$1" && pwd) || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrc-closed-stdout-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf 'begin\nbegin message\noutput app.msg\n1 "Hi"\nend message\nend\n' >app.rc
failures=0

# expect STATUS STDERR PROGRAM ARG...: runs PROGRAM ARG... >&-.
expect() {
    status=$1
    err=$2
    shift 2
    "$@" >&- 2>stderr.txt
    got=$?
    printf '%s' "$err" >wanted.txt
    if [ "$got" != "$status" ] || ! cmp -s stderr.txt wanted.txt; then
        echo "FAIL: $* >&-: status $got (wanted $status), stderr:"
        cat stderr.txt
        echo "(wanted: $err)"
        failures=$((failures + 1))
    fi
}

bad_fd="Bad file descriptor"
velkc_fails="velkc: error: cannot write the standard output: $bad_fd
"
expect 1 "$velkc_fails" "$build/velkc" --list-outputs app.rc
expect 1 "$velkc_fails" "$build/velkc" --version
expect 1 "$velkc_fails" "$build/velkc" --help
expect 0 "" "$build/velkc" app.rc
[ -f app.msg ] || { echo "FAIL: velkc app.rc >&- wrote no app.msg"; failures=$((failures + 1)); }
expect 1 "velkdump: can't write the output: $bad_fd
" "$build/velkdump" app.msg
expect 1 "velkdump: can't write the output: $bad_fd
" "$build/velkdump" --version
# -o sends the script elsewhere: standard output is not needed.
expect 0 "" "$build/velkdump" -o app-dump.rc app.msg
if [ -x "$build/velkls" ]; then
    expect 1 "velkls: cannot write to standard output
" "$build/velkls" --version
fi
# velkrc's command line and exit status are classic: its reports are lost, as
# on a terminal nobody reads.
expect 0 "" "$build/velkrc" -l app.rc
[ "$failures" = 0 ]
