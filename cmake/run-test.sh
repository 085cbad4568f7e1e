#!/usr/bin/env bash
# run-test.sh LOCALE PROGRAM [ARGS...]: runs one test program in a fresh, private home.
set -u
locale=$1; shift
home=$(mktemp -d "${TMPDIR:-/tmp}/tessary-test.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/cache" "$home/data" "$home/state" "$home/runtime" "$home/tmp"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
       XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime" \
       TMPDIR="$home/tmp" TESSARY_TEST_HOME="$home" QT_QPA_PLATFORM=offscreen LANG="$locale" LC_ALL="$locale"
unset TESSARY_IN_MEMORY
"$@"
