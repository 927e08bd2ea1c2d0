#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs the README's two sample lines exactly as they stand there, on a clone where nothing has
# been built yet, as a new user would: the sample card, then a two-page raster job from
# make-raster, which must print as two cards.
set -euo pipefail
cd "$(dirname "$0")/.."

readme_line() { # the README's indented command line that starts with $1
    local line
    line=$(sed -n "s|^    \($1.*\)$|\1|p" README.md | head -n 1)
    [[ -n $line ]] || { echo "The README has no command line starting with $1" >&2; exit 1; }
    printf '%s\n' "$line"
}

sample=$(readme_line 'scripts/print-sample-card\.sh')
raster=$(readme_line 'build/tools/make-raster ')

echo "+ $sample"
bash -c "$sample"
echo "+ $raster"
rm -f sample-output/summary.txt # the sample card's must not count for the raster job
bash -c "$raster"
if ! grep -qx 'cards: 2' sample-output/summary.txt; then
    echo "The raster job from make-raster did not print its two cards:" >&2
    cat sample-output/summary.txt >&2
    exit 1
fi
rm -rf card.ras sample-output
