#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Prints a card design through the real CUPS filter chain and shows what the printer would get.
#
#   scripts/print-sample-card.sh [-p PPD] [-o name=value]... [design.pdf|design.png|job.ras]
#
# Installs the build's Debian packages when missing and builds when needed; installs nothing of
# the driver into the system. The design (the sample card when none is given) goes through
# cupsfilter with the bundled PPD: CUPS's own filters make the raster (a CUPS raster file goes to
# the driver as it is), the driver's filter `cardweave` makes the printer stream. When the PPD
# switches printer queries on (supplies auto-detection or the status monitor), a stand-in printer
# answers them. The printer stream, a summary (cards, panels, sizes, time) and a PNG of every
# panel go to ./sample-output/ (or $OUTPUT_DIR).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
output=${OUTPUT_DIR:-$PWD/sample-output}

ppd=""
options=()
while getopts "p:o:h" flag; do
    case $flag in
    p) ppd=$OPTARG ;;
    o) options+=(-o "$OPTARG") ;;
    *)
        sed -n '3,13p' "$0"
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
design=${1:-$repo/data/samples/sample-card.pdf}
[[ -f $design ]] || { echo "No such design: $design" >&2; exit 1; }

if [[ -z $ppd ]]; then
    ppd=$(ls "$repo"/data/ppd/*.ppd 2>/dev/null | head -n 1 || true)
    [[ -n $ppd ]] || { echo "No PPD in $repo/data/ppd" >&2; exit 1; }
fi

"$repo/scripts/install-deps.sh"
# make-raster too: the README's next line runs it to write a raster job to print.
targets=(cardweave cardvigil cardweave-decode printer-simulator make-raster)
if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null

work=$(mktemp -d /tmp/cardweave-sample-XXXXXX)
simulator=""
cleanup() {
    [[ -n $simulator ]] && kill "$simulator" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A ServerRoot of our own: CUPS's programs plus the build's filter, and the PPD pointing at the
# source and build trees instead of the installed locations.
mkdir -p "$work/bin/filter" "$work/bin/backend"
for kind in filter backend; do
    for program in "$(cups-config --serverbin)/$kind"/*; do
        ln -s "$program" "$work/bin/$kind/"
    done
done
rm -f "$work/bin/filter/cardweave"
cp "$build/src/filter/cardweave" "$work/bin/filter/cardweave"
cat >"$work/cups-files.conf" <<CONF
ServerRoot $work
ServerBin $work/bin
TempDir $work
CONF
sed -e "s|^\*XmlFilename:.*|*XmlFilename: \"$repo/data/printer-models.xml\"|" \
    -e "s|^\*CardvigilitorFilename:.*|*CardvigilitorFilename: \"$build/monitor/cardvigil\"|" \
    -e "s|\"/usr/share/cardweave/profiles/|\"$repo/data/profiles/|g" \
    "$ppd" >"$work/queue.ppd"

ppd_default() { # keyword: the default choice, or the attribute's value
    sed -n -e "s/^\*Default$1:[[:space:]]*\([^[:space:]]*\).*/\1/p" \
        -e "s/^\*$1:[[:space:]]*\"\(.*\)\".*/\1/p" "$work/queue.ppd" | head -n 1
}
queries=no
for switch in RibbonAutoDetect LamAutoDetect ResAutoDetect Cardvigilitor; do
    [[ $(ppd_default "$switch") == [Tt]rue ]] && queries=yes
done
for option in "${options[@]}"; do
    [[ $option =~ ^(RibbonAutoDetect|LamAutoDetect|ResAutoDetect|Cardvigilitor)=[Tt]rue$ ]] &&
        queries=yes
done

# The filter asks "the local CUPS server" for the queue's device: that is the stand-in printer's
# own server when queries are on, and nothing at all otherwise, never the machine's scheduler.
if [[ $queries == yes ]]; then
    "$build/tools/printer-simulator" >"$work/simulator.txt" &
    simulator=$!
    for _ in $(seq 50); do
        grep -q '^cups-server' "$work/simulator.txt" 2>/dev/null && break
        sleep 0.1
    done
    server=$(sed -n 's/^cups-server //p' "$work/simulator.txt")
    if [[ -z $server ]]; then
        echo "The stand-in printer gave no server address within 5 seconds; nothing printed." >&2
        exit 1
    fi
    echo "ServerName $server" >"$work/client.conf"
    echo "Stand-in printer: $(sed -n 's/^device-uri //p' "$work/simulator.txt")"
else
    echo "ServerName $work/no-scheduler.sock" >"$work/client.conf"
fi

mkdir -p "$output"
rm -f "$output"/panel-*.png
echo "Printing $design with ${ppd##*/}"
start=$(date +%s.%N)
if ! cupsfilter -c "$work/cups-files.conf" -p "$work/queue.ppd" -m printer/cardweave -e \
    "${options[@]}" "$design" >"$output/card.prn" 2>"$output/filter.log"; then
    echo "The filter chain failed; its log is in $output/filter.log:" >&2
    grep -E '^(ERROR|CRIT)' "$output/filter.log" >&2 || tail -n 20 "$output/filter.log" >&2
    exit 1
fi
end=$(date +%s.%N)

"$build/tools/cardweave-decode" "$output/card.prn" "$output" >/dev/null
awk -v s="$start" -v e="$end" 'BEGIN { printf "time: %.2f s through the whole filter chain\n", e - s }' \
    >>"$output/summary.txt"
cat "$output/summary.txt"
echo "Printer stream: $output/card.prn; filter log: $output/filter.log; pictures: $output/"
