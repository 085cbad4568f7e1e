#!/usr/bin/env bash
# palette-keys.sh APP: the command palette driven by real keys under a real window manager. APP
# runs on an X server of its own (Xvfb, on a display it picks) under openbox, in a private home,
# with north.csv and south.csv open and south.csv shown. Ctrl+K and Return go to the first
# table; then Ctrl+K, "th.csv" (both tables, tied, in sidebar order), Down and Return go to the
# second. The window's title tells which table is shown.
set -euo pipefail
app=$(realpath "$1")
work=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.1; done
        kill -9 "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "palette-keys: $*" >&2; exit 1; }
# Waits up to 20 s for a command to succeed.
until_ok() {
    for _ in $(seq 200); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

home=$work/home
mkdir -p "$home"/{.config/Tessary,.cache,.local/share,.local/state,run,tmp}
chmod 700 "$home/run"
# The welcome window of a first launch would take the keys.
printf '{"onboarding.done": true}\n' > "$home/.config/Tessary/Tessary.json"
printf 'region,amount\nn1,1\nn2,2\n' > "$home/north.csv"
printf 'region,amount\ns1,1\ns2,2\n' > "$home/south.csv"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
until_ok test -s "$work/display" || fail "Xvfb didn't start"
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
until_ok xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox didn't start"

env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/tmp" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$app" "$home/north.csv" "$home/south.csv" \
    >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
shows() {
    local active
    active=$(xdotool getactivewindow) && [ "$(xdotool getwindowpid "$active")" = "$app_pid" ] &&
        xdotool getwindowname "$active" | grep -q "^$1 "
}
until_ok shows south.csv || fail "the window never showed south.csv: $(xdotool getactivewindow getwindowname)"

xdotool key ctrl+k
xdotool key Return
until_ok shows north.csv || fail "Ctrl+K, Return didn't go to the first table"

xdotool key ctrl+k
xdotool type --delay 40 th.csv
xdotool key Down Return
until_ok shows south.csv || fail "Ctrl+K, th.csv, Down, Return didn't go to the second table"
# Ctrl+N is New Table's again once the palette has closed.
xdotool key ctrl+n
until_ok sh -c "xdotool search --onlyvisible --pid $app_pid --name '^New Table' | grep -q ." ||
    fail "Ctrl+N started no New Table after the palette closed"
echo "palette-keys: Ctrl+K, typing, Down and Return chose the second table"
