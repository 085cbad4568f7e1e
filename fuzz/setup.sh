#!/usr/bin/env bash
# Installs what the fuzz targets need beyond scripts/setup.sh: clang with its sanitizer and
# libFuzzer runtimes, and zip, which repacks the workbook fixtures unpacked as seeds. Kept apart
# so that the main build goes without them.
set -euo pipefail

"$(dirname "$0")/../scripts/setup.sh"

# Debian 12's default clang is 14, which can't capture a structured binding in a lambda: the
# fuzz build takes 16, which can, with its runtimes.
packages=(clang-16 libclang-rt-16-dev zip)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "fuzz setup: installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
