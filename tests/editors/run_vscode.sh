#!/bin/sh
# Checks the VS Code extension: its client code and language configuration
# parse, the manifest's first-line pattern claims scripts only, and the
# TextMate grammar with vscode-tmgrammar-test at the places that
# highlight.txt names. The tool comes from PATH, else from an npm folder in
# WORK_DIR, where it is installed when missing. Usage: run_vscode.sh WORK_DIR
# Exit status 77 (skipped) when the tool cannot be had; under CI, whose
# set-up provides npm, that is a failure instead.
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
work=$1

. "$here/../skip.sh"

command -v node >/dev/null 2>&1 || skip "node not found (Debian package nodejs)"
ext=$root/editors/vscode
node --check "$ext/extension.js" || exit 1
node -e 'JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"))' \
    "$ext/language-configuration.json" || exit 1
node "$here/first_line.js" "$ext/package.json" || exit 1

tool=$(command -v vscode-tmgrammar-test) || tool=$work/npm/node_modules/.bin/vscode-tmgrammar-test
if [ ! -x "$tool" ]; then
    command -v npm >/dev/null 2>&1 ||
        skip "vscode-tmgrammar-test not found, and no npm to install it with (Debian package npm)"
    echo "Installing vscode-tmgrammar-test into $work/npm"
    npm install --prefix "$work/npm" --no-save --no-package-lock --no-audit --no-fund \
        vscode-tmgrammar-test@0.1.3 || skip "npm could not install vscode-tmgrammar-test"
fi

rm -rf "$work/cases"
node "$here/make_tmgrammar_tests.js" "$here" "$work/cases" || exit 1
exec "$tool" --compact --config "$ext/package.json" "$work/cases/*.rc"
