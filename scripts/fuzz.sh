#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the libFuzzer targets (clang, ASan, UBSan) in build-fuzz and runs each one for a fixed
# time, starting from its seed corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [-t SECONDS] [-j PARALLEL] [TARGET...]
#
# -t: seconds per target (default 600); -j: targets run side by side (default 1). Without TARGET,
# every target in fuzz/. Inputs found along the way go to build-fuzz/corpus/<target>/, crashes,
# leaks and slow inputs to build-fuzz/artifacts/<target>/. Exits 1 when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
parallel=1
while getopts "t:j:" opt; do
    case $opt in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))

targets=("$@")
if ((${#targets[@]} == 0)); then
    for source in fuzz/*_fuzzer.cpp; do
        name=$(basename "$source" _fuzzer.cpp)
        targets+=("$name")
    done
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRDF_FUZZ=ON -DRDF_BUILD_TESTS=OFF -DRDF_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# The sanitizers stop at the first report, and a leak counts as a failure.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}

# Options of single targets.
target_options() {
    case $1 in
    # libcups allocates a row of the length a raster header names (up to 4 GiB) before the page
    # check can refuse the header; calloc leaves that memory untouched, so only the single
    # allocation is allowed past the memory limit, not the process's resident memory.
    raster) echo "-malloc_limit_mb=4352" ;;
    esac
}

run_target() {
    local name=$1
    local corpus=$build/corpus/$name artifacts=$build/artifacts/$name
    mkdir -p "$corpus" "$artifacts"
    # The targets' own status lines go nowhere (-close_fd_mask); the fuzzer's report and every
    # sanitizer report still reach the log.
    # shellcheck disable=SC2046
    if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        $(target_options "$name") -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "fuzz/corpus/$name" >"$build/fuzz_$name.log" 2>&1; then
        echo "fuzz_$name: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
            "$build/fuzz_$name.log" | grep -o '[0-9]*$') inputs in ${seconds} s)"
    else
        echo "fuzz_$name: FAILED, see $build/fuzz_$name.log and $artifacts/"
        tail -n 40 "$build/fuzz_$name.log"
        return 1
    fi
}

failed=0
running=0
for name in "${targets[@]}"; do
    run_target "$name" &
    running=$((running + 1))
    if ((running >= parallel)); then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
