#!/usr/bin/env bash
# Builds the fuzz targets with clang in a folder of their own, seeds them from
# the end-to-end cases and runs each for a bounded time. Any crash, leak, hang
# or sanitizer report ends the script with a non-zero status.
#
#   tests/fuzz/run_bounded.sh [BUILD_DIR]
#
# FUZZ_SECONDS scales the time of every target (default 1: about 155 seconds).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
# Inside the checkout by default, so that two checkouts never share a build folder.
build=${1:-$root/build-fuzz}
scale=${FUZZ_SECONDS:-1}

if ! dpkg -s clang >/dev/null 2>&1; then
    echo "Installing: clang"
    sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    $sudo apt-get update
    $sudo apt-get install -y clang
fi

echo "=== fuzz build"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELKRC_FUZZ=ON
cmake --build "$build" -j"$(nproc)" --target fuzz_compile fuzz_options fuzz_loader fuzz_layout
# The language server's targets exist only where nlohmann-json is installed.
lsp=0
if dpkg -s nlohmann-json3-dev >/dev/null 2>&1; then
    cmake --build "$build" -j"$(nproc)" --target fuzz_lsp_messages fuzz_lsp_features
    lsp=1
fi

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
python3 "$root/tests/fuzz/make_corpus.py" "$root/tests/e2e/cases" "$seeds"

# name, seconds, runs cap, extra flags
run_target() {
    local name=$1 seconds=$2 runs=$3
    shift 3
    local work="$build/fuzz-work/$name" artifacts="$build/fuzz-artifacts/$name/"
    rm -rf "$work" "$artifacts"
    mkdir -p "$work" "$artifacts" "$seeds/$name"
    echo "=== fuzz $name: up to $((seconds * scale)) s, $runs runs"
    if ! "$build/fuzz/fuzz_$name" "$work" "$seeds/$name" \
        -dict="$root/tests/fuzz/velkrc.dict" -max_total_time=$((seconds * scale)) -runs="$runs" \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 "$@" \
        >"$build/fuzz-$name.log" 2>&1; then
        tail -n 60 "$build/fuzz-$name.log"
        for input in "$artifacts"*; do
            [[ -f $input ]] || continue
            echo "--- $input"
            od -A x -t x1z -v "$input" | head -n 40
        done
        echo "=== fuzz $name FAILED"
        return 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$build/fuzz-$name.log" || true
}

run_target compile 50 400000 -max_len=8192
run_target options 20 3000000 -max_len=512
run_target loader 30 5000000 -max_len=4096
mkdir -p "$seeds/layout"
cp "$seeds/compile/." "$seeds/layout/" -r
run_target layout 15 200000 -max_len=4096
if ((lsp)); then
    python3 "$root/tests/fuzz/make_lsp_corpus.py" "$root/tests/velkls/transcripts" "$seeds/lsp_messages"
    # The features target reads three bytes of choices, then a small script.
    python3 "$root/tests/fuzz/make_features_corpus.py" "$seeds/compile" "$seeds/lsp_features"
    run_target lsp_messages 30 3000000 -max_len=8192 -dict="$root/tests/fuzz/velkls.dict"
    run_target lsp_features 30 300000 -max_len=512
fi
echo "=== fuzzing found nothing"
