#!/bin/sh
# Runs neovim_lsp.lua in headless Neovim with the project's editors/vim first
# on the runtime path, twice: once with the built velkls on PATH, once
# without it. Usage: run_neovim.sh PATH/TO/velkls WORK_DIR
# Exit status 77 (skipped) when there is no Neovim; under CI, whose set-up
# installs it, that is a failure instead.
here=$(cd "$(dirname "$0")" && pwd)
velkls=$1
work=$2

. "$here/../skip.sh"

nvim=$(command -v nvim) || skip "nvim not found (Debian package neovim)"
export FIXTURE_DIR="$here"
rm -rf "$work"
mkdir -p "$work/bin"
# Neovim's own files (the LSP log among them) go to the work folder.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache"
ln -s "$velkls" "$work/bin/velkls"

run() {
    "$nvim" --headless -u NONE -i NONE -n \
        --cmd "set rtp^=$here/../../editors/vim" --cmd 'filetype plugin on' \
        -c "luafile $here/neovim_lsp.lua" </dev/null
}

# Without velkls: a PATH that holds no velkls, but still the system's tools.
clean_path=$(printf '%s' "$PATH" | tr ':' '\n' | while read -r d; do
    [ -x "$d/velkls" ] || printf '%s:' "$d"; done)
echo "without velkls:"
PATH="${clean_path%:}" VELKLS_EXPECTED=0 run || exit 1
echo "with velkls:"
PATH="$work/bin:$PATH" VELKLS_EXPECTED=2 run
