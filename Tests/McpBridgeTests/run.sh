#!/usr/bin/env bash
# run.sh BRIDGE WORK APP: runs the node tests against the bridge program BRIDGE and the
# application APP in the folder WORK.
# The locked MCP SDK is installed once into a cache keyed by the lock file, so later runs, and
# fresh build folders, need no network.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bridge=$(realpath "$1")
work=$2
app=$(realpath "$3")

key=$(sha256sum "$here/package-lock.json" | cut -c1-16)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tessary-deps/mcp-bridge-tests-$key"
if [ ! -d "$cache/node_modules" ]; then
    mkdir -p "$(dirname "$cache")"
    fresh=$(mktemp -d "$cache.XXXXXX")
    trap 'rm -rf "$fresh"' EXIT
    cp "$here/package.json" "$here/package-lock.json" "$fresh/"
    (cd "$fresh" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null)
    mv -T "$fresh" "$cache" 2>/dev/null || true
fi

mkdir -p "$work"
cp "$here"/*.mjs "$here/package.json" "$work/"
ln -sfn "$cache/node_modules" "$work/node_modules"
cd "$work"
TESSARY_MCP="$bridge" TESSARY_APP="$app" node --test ./*.test.mjs
