#!/bin/sh
# Runs one of the Vim test scripts in Vim or Neovim in batch mode: no user
# set-up, the project's editors/vim first on the runtime path, filetype
# plugins and syntax on. Usage: run_vim.sh vim|nvim SCRIPT.vim [VAR=VALUE]...
# Exit status 77 (skipped) when the editor is missing; under CI, whose set-up
# installs both, that is a failure instead.
here=$(cd "$(dirname "$0")" && pwd)
program=$1
script=$2
shift 2

. "$here/../skip.sh"

package=vim
[ "$program" = nvim ] && package=neovim
editor=$(command -v "$program") || skip "$program not found (Debian package $package)"
"$editor" -u NONE -i NONE -n -es -c 'if !has("syntax") | cquit | endif' -c 'qall!' </dev/null ||
    skip "$editor has no syntax support (Debian package $package)"

export EDITORS_DIR="$here/../../editors" FIXTURE_DIR="$here"
for setting in "$@"; do export "$setting"; done
exec "$editor" -u NONE -i NONE -n -es \
    --cmd 'set nocompatible' --cmd "set rtp^=$EDITORS_DIR/vim" \
    --cmd 'filetype plugin on' --cmd 'syntax on' -S "$here/$script" </dev/null
