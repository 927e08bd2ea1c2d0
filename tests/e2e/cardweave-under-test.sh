#!/bin/bash
# SPDX-License-Identifier: Apache-2.0
# Stands in ServerBin/filter for the filter under test: runs it as cupsd would (the queue name as
# argv[0]) with its pauses and the monitor's taking no time, and the monitor's status texts from
# the test server's own tree.
here=$(dirname "$0")
export LD_PRELOAD="$here/instant-sleep.so"
# The preloaded library may come before a sanitizer runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export CARDVIGIL_STATUS_DIR="$here/../../share/status"
exec -a "$PRINTER" "$here/cardweave.bin" "$@"
