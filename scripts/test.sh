#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the dependencies, builds and runs every test: a normal build and, unless --quick is
# given, a build under AddressSanitizer and UndefinedBehaviorSanitizer and a short run of every
# fuzz target (clang, libFuzzer) on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
[[ "${1:-}" == "--quick" ]] && quick=1

scripts/install-deps.sh
# Every package the tests need is installed now: a test that would skip for a missing one fails.
export RDF_TESTS_NEED_EVERY_PACKAGE=1

jobs=$(nproc)

run_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if ((quick == 0)); then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRDF_SANITIZE=ON -DRDF_BUILD_BENCHMARKS=OFF
    # Ten seconds per target keeps them building and running; scripts/fuzz.sh alone runs longer.
    scripts/fuzz.sh -t 10 -j "$jobs"
fi
