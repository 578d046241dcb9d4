#!/bin/sh
# velkdump --preview read through a real terminal: each run starts velkdump
# in a tmux pane of its own and compares what the pane shows, escapes
# included (capture-pane -p -e), with a golden file in which \e stands for
# the escape byte. Usage: preview_terminal.sh VELKRC VELKDUMP
# Exit status 77 (skipped) without tmux; under CI that is a failure.
here=$(cd "$(dirname "$0")" && pwd)
velkrc=$1
velkdump=$2

. "$here/../skip.sh"

command -v tmux >/dev/null 2>&1 || skip "tmux not found (Debian package tmux)"

work=$(mktemp -d) || exit 1
# A pane left by a run that failed goes with its server.
trap 'for socket in "$work"/tmux-*; do [ -S "$socket" ] && tmux -S "$socket" kill-server; done 2>/dev/null
      rm -rf "$work"' EXIT
cd "$work" || exit 1
"$velkrc" -c "$here/preview.rc" || exit 1

failed=0

# run GOLDEN ENVIRONMENT COMMAND: runs COMMAND (velkdump stands for the
# built program) under env -i with ENVIRONMENT, in an 80 by 40 pane.
run() {
    golden=$1
    environment=$2
    command=$3
    socket="$work/tmux-$golden-$$"
    command=$(printf '%s' "$command" | sed "s|velkdump|'$velkdump'|")
    tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 40 \
        "cd '$work'; env -i PATH='$PATH' TERM=screen $environment sh -c \"$command; echo exit \\\$?\";
         tmux -S '$socket' wait-for -S done; sleep 60" || {
        echo "FAIL ($golden, $environment): tmux did not start"
        failed=1
        return
    }
    if ! timeout 20 tmux -S "$socket" wait-for done; then
        echo "FAIL ($golden, $environment): velkdump did not finish"
        failed=1
    fi
    # The pane's lines, escapes made visible, empty lines at its end dropped.
    tmux -S "$socket" capture-pane -p -e -t 0 | sed 's/\x1b/\\e/g' |
        sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}' >"$work/got.txt"
    tmux -S "$socket" kill-server 2>/dev/null
    if ! diff -u "$here/golden/$golden.txt" "$work/got.txt"; then
        echo "FAIL: $command with $environment differs from golden/$golden.txt"
        failed=1
    fi
}

# On a terminal that takes 24-bit colour the swatches are in it.
run truecolor "COLORTERM=truecolor" "velkdump --preview term.col term.mnu"
# Else in the nearest of the 256 colours.
run xterm256 "" "velkdump --preview term.col term.mnu"
# NO_COLOR, --color=never and a pipe give the swatch as #rrggbb alone.
run plain "COLORTERM=truecolor NO_COLOR=1" "velkdump --preview term.col term.mnu"
run plain "COLORTERM=truecolor" "velkdump --preview --color=never term.col term.mnu"
run plain "COLORTERM=truecolor" "velkdump --preview term.col term.mnu | cat"
# --color=always colours a pipe too; 24bit is the other name for 24 bits.
run truecolor "COLORTERM=24bit" "velkdump --preview --color=always term.col term.mnu | cat"
exit $failed
