#!/usr/bin/env bash
# Builds every fuzz target with clang 16, libFuzzer, AddressSanitizer and UBSan, and runs none:
# fuzz/run.sh builds through it, and CI calls it alone so the targets can't stop building unseen.
# Usage: fuzz/build.sh [BUILD_FOLDER] [JOBS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(realpath -m "${1:-$root/build-fuzz}")
jobs=${2:-6}

"$here/setup.sh"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
    >/dev/null
cmake --build "$build" -j "$jobs"
