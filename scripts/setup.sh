#!/usr/bin/env bash
# Installs what the build and the tests need, then leaves quickly when all is present.
# Idempotent: safe to run before every build.
set -euo pipefail

# libreoffice-calc-nogui reads the .xlsx files we write back in the tests; clang-format checks
# the layout of the sources in CI.
packages=(qt6-base-dev qt6-charts-dev qt6-qpa-plugins qcoro-qt6-dev libexpat1-dev zlib1g-dev
          cmake ninja-build ccache xvfb locales librsvg2-bin g++ make git unzip openssl
          libreoffice-calc-nogui clang-format libssl-dev desktop-file-utils libzstd-dev)
# ICU writes the chart's compact and percent numbers.
packages+=(libicu-dev)

# jq checks, in the tests, that the JSON files the rewrite writes read as JSON.
packages+=(jq)
# The bridge reads and writes JSON with nlohmann's library; socat stands in for another user's
# client in the tests of the agent socket.
packages+=(nlohmann-json3-dev socat)
# The approval window asks X11 for every desktop through xcb; its stacking test runs it under
# openbox on Xvfb, reading the windows with xdotool and xprop, and the bridge's tests read its
# picture with ImageMagick's identify.
packages+=(pkg-config libxcb1-dev openbox xdotool x11-utils imagemagick)
# The welcome makes Tessary the default for CSV and TSV files through xdg-mime.
packages+=(xdg-utils)
# The iso-codes package's languages are the large JSON file the graph's tests draw.
packages+=(iso-codes)
# The scripted automation runs read the files they saved back with Python's csv module.
packages+=(python3)
# sqlite3 is the peer of the duplicate count's benchmark and counted the tests' figures.
packages+=(sqlite3 libsqlite3-dev)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm fetches DuckDB and the MCP client the bridge's tests use; any installed Node.js will do,
# Debian's is the fallback.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# A locale with a decimal comma, so the suite proves numbers never go through the C locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "setup: generating de_DE.UTF-8"
    if [ -f /etc/locale.gen ]; then
        "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
        "${sudo_cmd[@]}" locale-gen >/dev/null
    else
        "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
fi

# DuckDB is not packaged by Debian: the shared library and the C header come from npm packages,
# checked against their published integrity, and stay in a cache outside the work tree.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tessary-deps/duckdb-1.5.6"
lib_pkg="@duckdb/node-bindings-linux-x64@1.5.6-r.1"
lib_sri="sha512-IXcrZJE6kEqM0Z4wwdVnGBHX/frOS33VPNAwDXQ/Q+Fs84b058Qe94chrCCIcNJlG8Y3UHIUU4eBeCQxW5mN1Q=="
hdr_pkg="duckdb@1.4.4"
hdr_sri="sha512-hEJJ5hyVF0VLj3dmOLpsWrQR0b3d4Ykqtygm6iUXjHJDDnSqg/USKxcb5qvNrOhFYPgktayU6dXCtgPqcmmpog=="

fetch() { # package, integrity, member inside the tarball, destination
    local pkg=$1 sri=$2 member=$3 dest=$4 work tgz sum
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    (cd "$work" && npm pack --silent "$pkg" >/dev/null)
    tgz=$(ls "$work"/*.tgz)
    sum="sha512-$(openssl dgst -sha512 -binary "$tgz" | base64 -w0)"
    if [ "$sum" != "$sri" ]; then
        echo "setup: $pkg does not match its published integrity; refusing it" >&2
        exit 1
    fi
    tar -xzf "$tgz" -C "$work" "$member"
    install -m 0644 "$work/$member" "$dest.part"
    mv "$dest.part" "$dest"
}

mkdir -p "$cache"
if [ ! -f "$cache/libduckdb.so" ]; then
    echo "setup: fetching $lib_pkg"
    fetch "$lib_pkg" "$lib_sri" package/libduckdb.so "$cache/libduckdb.so"
fi
if [ ! -f "$cache/duckdb.h" ]; then
    echo "setup: fetching $hdr_pkg"
    fetch "$hdr_pkg" "$hdr_sri" package/src/duckdb/src/include/duckdb.h "$cache/duckdb.h"
fi
