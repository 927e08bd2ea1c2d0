#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Every line the programs write to standard error goes through the one line writer
# (src/core/StderrLine.cpp), which keeps outside text from starting a line that cupsd would act
# on. Lists any other code of the programs that writes there; fails when there is some.
#
#   check-stderr-writers.sh SOURCE_DIR
set -euo pipefail
cd "$1"
writers='\bstderr\b|STDERR_FILENO|\bperror\b|std::(cerr|clog)|\b(dprintf|psignal|psiginfo)\(|\b(err|errx|warn|warnx|verr|vwarn)\(|\bwrite\(\s*2\s*,'
if grep -rnE "$writers" src monitor --include='*.c' --include='*.cpp' --include='*.h' |
    grep -v '^src/core/StderrLine\.cpp:'; then
    echo "check-stderr-writers.sh: the lines above write to standard error past the line writer" >&2
    exit 1
fi
