#!/bin/sh
# Runs one of the Vim test scripts in batch mode: no user set-up, the
# project's editors/vim first on the runtime path, filetype plugins and
# syntax on. Usage: run_vim.sh SCRIPT.vim [VAR=VALUE]...
# Exit status 77 (skipped) when there is no Vim with syntax support; under
# CI, whose set-up installs Vim, that is a failure instead.
here=$(cd "$(dirname "$0")" && pwd)
script=$1
shift

skip() {
    echo "SKIPPED: $1"
    if [ "$CI" = true ]; then exit 1; fi
    exit 77
}

vim=$(command -v vim) || skip "vim not found (Debian package vim)"
"$vim" -Nu NONE -i NONE -es -c 'if !has("syntax") | cquit | endif' -c 'qall!' </dev/null ||
    skip "$vim has no syntax support (Debian package vim)"

export EDITORS_DIR="$here/../../editors" FIXTURE_DIR="$here"
for setting in "$@"; do export "$setting"; done
exec "$vim" -Nu NONE -i NONE -es \
    --cmd "set rtp^=$EDITORS_DIR/vim" --cmd 'filetype plugin on' --cmd 'syntax on' \
    -S "$here/$script" </dev/null
