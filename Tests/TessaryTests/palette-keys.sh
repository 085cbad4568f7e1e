#!/usr/bin/env bash
# palette-keys.sh APP: the command palette driven by real keys under a real window manager. APP
# runs on an X server of its own (Xvfb, on a display it picks) under openbox, in a private home,
# with north.csv and then south.csv opened, and south.csv shown. Ctrl+K and Return go to the first
# table; then Ctrl+K, "th.csv" (both tables, tied, in sidebar order), Down and Return go to the
# second. The window's title tells which table is shown.
set -euo pipefail
app=$(realpath "$1")
name=palette-keys
source "$(dirname "$0")/x-session.sh"

# The welcome window of a first launch would take the keys.
printf '{"onboarding.done": true}\n' > "$home/.config/Tessary/Tessary.json"
printf 'region,amount\nn1,1\nn2,2\n' > "$home/north.csv"
printf 'region,amount\ns1,1\ns2,2\n' > "$home/south.csv"

start_x
shows() {
    local active
    active=$(xdotool getactivewindow) && [ "$(xdotool getwindowpid "$active")" = "$app_pid" ] &&
        xdotool getwindowname "$active" | grep -q "^$1 "
}
# One after the other, so the sidebar lists north.csv first: a second launch hands its file to
# the running window, which opens and shows it.
start_app "$app" "$home/north.csv"
first=$app_pid
until_ok shows north.csv || fail "the window never showed north.csv"
start_app "$app" "$home/south.csv"
second=$app_pid
app_pid=$first
until_ok shows south.csv || fail "the window never showed south.csv: $(xdotool getactivewindow getwindowname)"
ended_well "$second"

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
stop_app
echo "palette-keys: Ctrl+K, typing, Down and Return chose the second table"
