#!/bin/sh
# Runs the SARIF tests with VELKC_SARIF_LOG_DIR set, so that they keep every
# log they read, and checks each log with the SARIF multitool's validate
# (JSON schema and SARIF rules): no result of level error. The tool comes
# from PATH, else from an npm folder in WORK_DIR, where it is installed when
# missing. Usage: validate_sarif.sh WORK_DIR TEST_PROGRAM...
# Exit status 77 (skipped) when the tool cannot be had; under CI, whose
# set-up provides npm, that is a failure instead.
work=$1
shift

skip() {
    echo "SKIPPED: $1"
    if [ "$CI" = true ]; then exit 1; fi
    exit 77
}

command -v node >/dev/null 2>&1 || skip "node not found (Debian package nodejs)"
tool=$(command -v sarif-multitool) || tool=$work/npm/node_modules/.bin/sarif-multitool
if [ ! -x "$tool" ]; then
    command -v npm >/dev/null 2>&1 ||
        skip "sarif-multitool not found, and no npm to install it with (Debian package npm)"
    echo "Installing @microsoft/sarif-multitool into $work/npm"
    npm install --prefix "$work/npm" --no-save --no-package-lock --no-audit --no-fund \
        @microsoft/sarif-multitool@5.7.0 || skip "npm could not install @microsoft/sarif-multitool"
fi

logs=$work/logs
rm -rf "$logs" "$work/validation.sarif"
mkdir -p "$logs" || exit 1
for program in "$@"; do
    VELKC_SARIF_LOG_DIR=$logs "$program" || exit 1
done
count=$(ls "$logs" | wc -l)
[ "$count" -ge 100 ] || { echo "only $count logs were kept"; exit 1; }

# The multitool answers in a SARIF log of its own; its errors are the verdict.
# Its --log takes every value behind it: the logs come first.
"$tool" validate "$logs"/*.sarif --output "$work/validation.sarif" --log ForceOverwrite >/dev/null ||
    exit 1
exec node -e '
const fs = require("fs");
const log = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
let errors = 0;
for (const run of log.runs)
    for (const result of run.results || []) {
        if ((result.level || "warning") !== "error") continue;
        ++errors;
        const where = result.locations ? result.locations[0].physicalLocation.artifactLocation.uri : "";
        const args = result.message.arguments ? result.message.arguments.join(" | ") : result.message.text;
        console.log(`${where}: ${result.ruleId}: ${args}`);
    }
console.log(`${process.argv[2]} logs validated, ${errors} errors`);
process.exit(errors === 0 ? 0 : 1);
' "$work/validation.sarif" "$count"
