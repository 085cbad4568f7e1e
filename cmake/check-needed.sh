#!/usr/bin/env bash
# check-needed.sh PROGRAM PATTERN...: fails when the program links a library matching a pattern.
set -u
program=$1; shift
needed=$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
status=0
for pattern in "$@"; do
    if grep -E "$pattern" <<<"$needed"; then
        echo "$program links $pattern"
        status=1
    fi
done
exit $status
