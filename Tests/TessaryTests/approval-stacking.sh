#!/usr/bin/env bash
# approval-stacking.sh APP: the approval window under a real window manager. APP runs on an X
# server of its own (Xvfb, on a display it picks) under openbox, in a private home; an agent's
# change opens the window, and then the window that was active is still active, the approval
# window stands above the main window (also once the main window is clicked), and it asks to be
# on every desktop.
set -euo pipefail
app=$(realpath "$1")
name=approval-stacking
source "$(dirname "$0")/x-session.sh"

printf 'id,item,status\n1,pen,paid\n2,ink,paid\n3,pad,open\n' > "$home/orders.csv"
# A returning person's launch: the first launch's welcome window would take the focus.
printf '{"onboarding.done": true}\n' > "$home/.config/Tessary/Tessary.json"

start_x
start_app "$app" "$home/orders.csv"
socket=$home/.local/share/Tessary/agent.sock
until_ok test -S "$socket" || fail "the application serves no socket"
main_active() {
    local active
    active=$(xdotool getactivewindow) && [ "$(xdotool getwindowpid "$active")" = "$app_pid" ]
}
until_ok main_active || fail "the main window never became active"
main=$(xdotool getactivewindow)
# The window comes before its table has been read: an agent asking sooner finds no file open.
until_ok sh -c "xdotool getwindowname $main | grep -q '3 rows'" ||
    fail "the table never opened: $(xdotool getwindowname "$main")"
# The person has just used the main window: a new window would be given the focus by it.
click_main() {
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + WIDTH - 60)) $((Y + HEIGHT - 80)) click 1
}
click_main

printf '%s\n' '{"tool":"edit_cells","args":{"column":"status","value":"x"},"client":"stacking"}' |
    socat -t 300 - "UNIX-CONNECT:$socket" >"$work/answer" &
pids+=($!)
approval_shown() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$app_pid"); do
        if [ "$w" != "$main" ] && xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q UTILITY; then
            echo "$w" >"$work/approval"
            return 0
        fi
    done
    return 1
}
until_ok approval_shown || fail "no approval window"
approval=$(cat "$work/approval")
# The window manager has had its turn at the new window.
until_ok sh -c "xprop -id $approval _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
    fail "the approval window isn't kept above: $(xprop -id "$approval" _NET_WM_STATE)"

[ "$(xdotool getactivewindow)" = "$main" ] ||
    fail "the approval window took the active window: $(xdotool getactivewindow), not $main"
# Bottom to top: the approval window comes after the main window.
above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
    local at=0 main_at=-1 approval_at=-1 w
    for w in $order; do
        [ "$((w))" = "$main" ] && main_at=$at
        [ "$((w))" = "$approval" ] && approval_at=$at
        at=$((at + 1))
    done
    [ "$main_at" -ge 0 ] && [ "$approval_at" -gt "$main_at" ]
}
above || fail "the approval window is under the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
xprop -id "$approval" _NET_WM_DESKTOP | grep -q '= 4294967295$' ||
    fail "the approval window isn't on every desktop: $(xprop -id "$approval" _NET_WM_DESKTOP)"

# A click on the main window gives it the focus and raises it, yet the approval stays above.
click_main
sleep 0.5
[ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window lost the focus"
above || fail "the approval window went under the clicked main window"
[ ! -s "$work/answer" ] || fail "the request was answered without the person: $(cat "$work/answer")"
stop_app
echo "approval-stacking: the approval window stays above, on every desktop, and took no focus"
