#!/usr/bin/env bash
# Runs editor_test.lua in a headless Neovim on a broken script in a fresh
# folder: run_editor_test.sh VELKLS VELKC
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v nvim >/dev/null 2>&1; then
    . "$here/../../skip.sh"
    skip "nvim not found (Debian package neovim)"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'begin\nbegin message\noutput demo.msg\n1 "Hello"\n1 "World"\n3 "Again"\nend message\nend\n' >"$work/demo.rc"
cd "$work"
export VELKLS=$1 VELKC=$2 SCRIPT=$work/demo.rc HOME=$work XDG_STATE_HOME=$work XDG_DATA_HOME=$work
plugin=$here/../../../editors/vim
if [[ -f $plugin/ftplugin/velkrc.lua ]]; then
    # The editor files of the project start velkls from PATH.
    export USE_FTPLUGIN=1 PATH="$(dirname "$1"):$PATH"
    timeout 60 nvim --headless --clean -i NONE -n --cmd "set rtp^=$plugin" \
        -c "luafile $here/editor_test.lua"
else
    timeout 60 nvim --headless --clean -u NONE -i NONE -n -c "luafile $here/editor_test.lua"
fi
