#!/bin/sh
# Runs the benchmark and prints its table and goals:
#   bench/run.sh build/velkrc [--quick] [--no-callgrind] [--keep]
# Uses hyperfine, valgrind and /usr/bin/time where they are installed.
exec python3 "$(dirname "$0")/run.py" "$@"
