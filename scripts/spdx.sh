#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Lists the project's source files that lack the SPDX licence line; with --fix adds it.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[[ "${1:-}" == "--fix" ]] && fix=1
missing=0
while IFS= read -r f; do
    [[ -f "$f" ]] || continue
    head -3 "$f" | grep -q "SPDX-License-Identifier" && continue
    missing=1
    if ((fix == 0)); then
        echo "$f"
        continue
    fi
    case "$f" in
    *.c | */Rdf.h | */PrintLine.h) line="/* SPDX-License-Identifier: Apache-2.0 */" ;;
    *.cpp | *.h) line="// SPDX-License-Identifier: Apache-2.0" ;;
    *) line="# SPDX-License-Identifier: Apache-2.0" ;;
    esac
    if head -1 "$f" | grep -q '^#!'; then
        sed -i "1a $line" "$f"
    else
        sed -i "1i $line" "$f"
    fi
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' '*.sh' '*.cmake' \
    '*CMakeLists.txt' '.ci/run')
((fix == 1 || missing == 0))
