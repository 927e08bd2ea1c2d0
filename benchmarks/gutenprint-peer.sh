# SPDX-License-Identifier: Apache-2.0
# Sourced by the benchmark scripts: Gutenprint's card-printer driver as the peer they measure
# beside ours. gutenprint_peer DIR installs it from Debian when missing, writes its Magicard PPD
# to DIR/gutenprint.ppd and sets peer_uri (the model) and peer_filter (the raster filter).
gutenprint_peer() {
    if ! ls /usr/lib/cups/filter/rastertogutenprint.* >/dev/null 2>&1; then
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo=sudo
        # A fresh machine has no package lists yet.
        $sudo apt-get update -qq
        $sudo apt-get install -y -qq --no-install-recommends printer-driver-gutenprint >/dev/null
    fi
    local driver models
    driver=$(ls /usr/lib/cups/driver/gutenprint.* | head -n 1)
    # Read whole before awk picks a line: awk leaving early would fail the list under pipefail.
    models=$("$driver" list)
    peer_uri=$(awk '/[Mm]agicard/ { print $1; exit }' <<<"$models" | tr -d '"')
    "$driver" cat "$peer_uri" >"$1/gutenprint.ppd"
    peer_filter=$(ls /usr/lib/cups/filter/rastertogutenprint.* | head -n 1)
}
