#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# One-card jobs in a fresh process each, as CUPS starts the driver once per job: 300-dpi
# single-sided and 600-dpi duplex, plain and encrypted, through the flat API (one-card-job; the
# filter program is measured by filter-benchmark.sh). Reports medians over the runs of:
#   - process: CPU time (user + system) of the whole process, start-up included, less the making
#     of the benchmark's pages, which is not the driver's work; its minor page faults (also less
#     the pages') and its peak memory (the pages included: about 5 MB at 300 dpi, 20 MB at 600);
#   - first card / later card: CPU time of card 1 and of cards 2 and 3 in a three-card process.
# With --with-gutenprint it installs Debian's printer-driver-gutenprint (not part of the build's
# dependencies) and runs its card-printer driver (Magicard) side by side on make-raster's cards
# of the same resolution and sides: one page, or two pages printed duplex (it prints at 300 dpi,
# its only resolution, and scales a 600-dpi raster down).
#
#   benchmarks/one-card-benchmark.sh [--with-gutenprint] [--runs N]
set -euo pipefail
shopt -s inherit_errexit
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=gutenprint-peer.sh
source "$repo/benchmarks/gutenprint-peer.sh"
build=${BUILD_DIR:-$repo/build-release}
gutenprint=no
runs=7
while (($#)); do
    case $1 in
    --with-gutenprint) gutenprint=yes ;;
    --runs) runs=$2; shift ;;
    *) sed -n '3,15p' "$0"; exit 2 ;;
    esac
    shift
done

[[ -f $build/build.ninja ]] || cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target one-card-job measure-process make-raster >/dev/null
bench=$build/benchmarks
work=$(mktemp -d /tmp/one-card-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ours DPI SIDES MODE: one line "process-ms faults peak-MB first-card-ms later-card-ms"
ours() {
    : >"$work/samples"
    for ((i = 0; i < runs; ++i)) {
        "$bench/measure-process" "$bench/one-card-job" "$1" "$2" "$3" 1 "$work/stream" \
            >"$work/out1" 2>"$work/m1"
        "$bench/one-card-job" "$1" "$2" "$3" 3 "$work/stream" >"$work/out3"
        awk -v m="$(cat "$work/m1")" '
            FNR == 1 { file++ }
            file == 1 && $1 == "pages" { pagesMs = $3; pagesFaults = $5 }
            file == 2 && $2 == "1" { first = $4 }
            file == 2 && ($2 == "2" || $2 == "3") { later += $4 / 2 }
            END { split(m, x); printf "%.3f %d %.1f %.3f %.3f\n", x[3] - pagesMs, x[5] - pagesFaults, x[7] / 1024, first, later }' \
            "$work/out1" "$work/out3" >>"$work/samples"
    }
    local line=""
    for column in 1 2 3 4 5; do
        line+="$(awk -v c=$column '{ print $c }' "$work/samples" | median) "
    done
    echo "$line"
}

# peer DRIVER PPD RASTER OPTIONS: one line "process-ms faults peak-MB"
peer() {
    : >"$work/samples"
    for ((i = 0; i < runs; ++i)) {
        env PPD="$2" CONTENT_TYPE=application/vnd.cups-raster "$bench/measure-process" "$1" 1 user \
            title 1 "$4" <"$3" >/dev/null 2>"$work/peer-stderr"
        awk '$1 == "measure-process" { printf "%.3f %d %.1f\n", $3, $5, $7 / 1024 }' \
            "$work/peer-stderr" >>"$work/samples"
    }
    local line=""
    for column in 1 2 3; do
        line+="$(awk -v c=$column '{ print $c }' "$work/samples" | median) "
    done
    echo "$line"
}

if [[ $gutenprint == yes ]]; then
    gutenprint_peer "$work"
    filter=$peer_filter
    "$build/tools/make-raster" 300 1 >"$work/peer-300-single.ras"
    "$build/tools/make-raster" 600 2 >"$work/peer-600-duplex.ras"
fi

echo "One-card jobs, one process each; CPU time (user + system), medians of $runs runs"
printf "%-24s %10s %8s %8s %10s %10s %7s" "job" "process ms" "faults" "peak MB" "1st card" "later card" "1st/later"
[[ $gutenprint == yes ]] && printf " %12s %8s %8s %7s" "peer ms" "faults" "peak MB" "ratio"
echo
for shape in "300 single" "600 duplex"; do
    for mode in plain encrypted; do
        set -- $shape
        # Taken into a variable first: a failure inside a here-string's substitution goes unseen.
        row=$(ours "$1" "$2" "$mode")
        read -r ms faults peak first later <<<"$row"
        printf "%-24s %10.1f %8d %8.1f %10.1f %10.1f %7.2f" "$1 dpi $2 $mode" "$ms" "$faults" \
            "$peak" "$first" "$later" "$(awk -v a="$first" -v b="$later" 'BEGIN { print a / b }')"
        if [[ $gutenprint == yes ]]; then
            options=""
            [[ $2 == duplex ]] && options="Duplex=DuplexNoTumble"
            row=$(peer "$filter" "$work/gutenprint.ppd" "$work/peer-$1-$2.ras" "$options")
            read -r pms pfaults ppeak <<<"$row"
            printf " %12.1f %8d %8.1f %7.2f" "$pms" "$pfaults" "$ppeak" "$(awk -v a="$ms" -v b="$pms" 'BEGIN { print a / b }')"
        fi
        echo
    done
done
