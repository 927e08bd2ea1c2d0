#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Lists the project's source files that lack the SPDX licence line; with --fix adds it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The files are those git knows: outside a work tree there would be none to check.
if [[ $(git rev-parse --is-inside-work-tree 2>/dev/null) != true ]]; then
    echo "spdx.sh: $PWD is not a git work tree; cannot list the source files to check" >&2
    exit 1
fi
fix=0
[[ "${1:-}" == "--fix" ]] && fix=1
missing=0
# One awk over every file finds those without the line in their first three lines.
while IFS= read -r f; do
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
    if [[ ! -s "$f" ]]; then
        echo "$line" >"$f"
    elif head -1 "$f" | grep -q '^#!'; then
        sed -i "1a $line" "$f"
    else
        sed -i "1i $line" "$f"
    fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' '*.sh' \
    '*.cmake' '*CMakeLists.txt' '.ci/run' | xargs -0 ls -d 2>/dev/null | xargs -d '\n' head -v -n 3 |
    awk '/^==> .* <==$/ { if (name != "" && !found) print name
                          name = substr($0, 5, length($0) - 8); found = 0; next }
         /SPDX-License-Identifier/ { found = 1 }
         END { if (name != "" && !found) print name }')
((fix == 1 || missing == 0))
