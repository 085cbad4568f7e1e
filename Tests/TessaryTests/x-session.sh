# x-session.sh, sourced by the tests that run the application under a real window manager, with
# name set to the test's name: a work folder removed at the end with every process started
# (pids), a private home ($home), Xvfb on a display it picks with openbox on it (start_x), and
# the application started in that home (start_app APP ARGS..., its process in app_pid), and
# ended as a quit from the desktop ends it (stop_app).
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
fail() { echo "$name: $*" >&2; exit 1; }
# Waits up to 20 s for a command to succeed.
until_ok() {
    for _ in $(seq 200); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

home=$work/home
mkdir -p "$home"/{.config/Tessary,.cache,.local/share,.local/state,run,tmp}
chmod 700 "$home/run"

start_x() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    until_ok test -s "$work/display" || fail "Xvfb didn't start"
    export DISPLAY=":$(head -n1 "$work/display")"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    until_ok xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox didn't start"
}

start_app() {
    local app=$1
    shift
    env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
        XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/tmp" \
        LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$app" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
}

# Ends a launch: waits up to 30 s for the process to end by itself and fails unless it ended
# well. A sanitized build reports a leak or an error as a program ends, in its log.
ended_well() {
    local pid=$1 status=0
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "a launch didn't end"
    wait "$pid" || status=$?
    [ "$status" = 0 ] || fail "a launch ended with $status: $(tail -n 40 "$work/app.log")"
}

# Quits the application as the desktop would (SIGTERM), and fails unless it ended well.
stop_app() {
    kill -TERM "$app_pid"
    ended_well "$app_pid"
}
