#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs the whole filter as CUPS runs it (queue name, five arguments, the PPD in $PPD, the raster
# on standard input, the stream to standard output) on generated rasters: 300 and 600 dpi, 1, 10
# and 100 pages, colour matching on and off. Reports the CPU time per extra card side (the
# slope between the 1- and the 100-page job), the start-up (CPU of a 1-page job) and the peak
# memory. With --with-gutenprint it installs Debian's printer-driver-gutenprint (not part of
# the build's dependencies) and runs its card-printer driver on the same rasters, side by side.
#
#   benchmarks/filter-benchmark.sh [--with-gutenprint] [--ppd FILE]
set -euo pipefail
shopt -s inherit_errexit
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=gutenprint-peer.sh
source "$repo/benchmarks/gutenprint-peer.sh"
build=${BUILD_DIR:-$repo/build}
gutenprint=no
ppd=""
while (($#)); do
    case $1 in
    --with-gutenprint) gutenprint=yes ;;
    --ppd) ppd=$2; shift ;;
    *) sed -n '3,10p' "$0"; exit 2 ;;
    esac
    shift
done
[[ -n $ppd ]] || ppd=$(ls "$repo"/data/ppd/*.ppd | head -n 1)

"$repo/scripts/install-deps.sh"
[[ -f $build/build.ninja ]] || cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target cardweave make-raster >/dev/null
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d /tmp/cardweave-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
sed -e "s|^\*XmlFilename:.*|*XmlFilename: \"$repo/data/printer-models.xml\"|" \
    -e "s|\"/usr/share/cardweave/profiles/|\"$repo/data/profiles/|g" \
    -e "s|^\*Cardvigilitor:.*|*Cardvigilitor: \"False\"|" \
    -e "s|^\*RibbonAutoDetect:.*|*RibbonAutoDetect: \"False\"|" \
    -e "s|^\*LamAutoDetect:.*|*LamAutoDetect: \"False\"|" \
    "$ppd" >"$work/bench.ppd"

for dpi in 300 600; do
    for pages in 1 10 100; do
        "$build/tools/make-raster" "$dpi" "$pages" >"$work/r$dpi-$pages.ras"
    done
done

# run PROGRAM PPD OPTIONS RASTER: prints "cpu-seconds peak-kB"
run() {
    # argv[0] is the queue name, as CUPS gives it.
    /usr/bin/time -f "%U %S %M" -o "$work/time" env PPD="$2" CONTENT_TYPE=application/vnd.cups-raster \
        bash -c 'exec -a bench "$0" "$@"' "$1" 1 user title 1 "$3" <"$4" >/dev/null 2>"$work/stderr" ||
        { echo "failed: $1 $3 $4" >&2; tail -n 5 "$work/stderr" >&2; return 1; }
    awk '{ printf "%.4f %d\n", $1 + $2, $3 }' "$work/time"
}

# report NAME PROGRAM PPD OPTIONS
report() {
    for dpi in 300 600; do
        local one ten hundred
        one=$(run "$2" "$3" "$4" "$work/r$dpi-1.ras")
        ten=$(run "$2" "$3" "$4" "$work/r$dpi-10.ras")
        hundred=$(run "$2" "$3" "$4" "$work/r$dpi-100.ras")
        awk -v name="$1" -v dpi="$dpi" -v a="$one" -v b="$ten" -v c="$hundred" 'BEGIN {
            split(a, x); split(b, y); split(c, z)
            printf "%-34s %4d dpi  start-up %7.1f ms  10 pages %7.3f s  100 pages %7.3f s  per extra side %6.1f ms  peak %6.1f MB\n",
                name, dpi, x[1] * 1000, y[1], z[1], (z[1] - x[1]) / 99 * 1000, z[2] / 1024 }'
    done
}

echo "CPU time (user + system) of the whole filter process, as CUPS runs it"
report "cardweave, colour matching off" "$build/src/filter/cardweave" "$work/bench.ppd" "ColorMatching=None"
report "cardweave, colour matching on" "$build/src/filter/cardweave" "$work/bench.ppd" "ColorMatching=System"

if [[ $gutenprint == yes ]]; then
    gutenprint_peer "$work"
    report "Gutenprint ($peer_uri)" "$peer_filter" "$work/gutenprint.ppd" ""
fi
