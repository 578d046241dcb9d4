# skip REASON, for the test scripts (sourced): prints the reason, leaves it
# where ctest prints it at the end of the run ($VELKRC_SKIP_NOTE), and exits
# with 77, which the test's SKIP_RETURN_CODE makes a skip. Under CI, whose
# set-up installs every tool, a skip is a failure instead.
skip() {
    echo "SKIPPED: $1"
    if [ "${CI:-}" = true ]; then exit 1; fi
    if [ -n "${VELKRC_SKIP_NOTE:-}" ]; then
        mkdir -p "$(dirname "$VELKRC_SKIP_NOTE")" && echo "$1" >"$VELKRC_SKIP_NOTE"
    fi
    exit 77
}
