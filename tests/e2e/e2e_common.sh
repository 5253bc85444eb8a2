# Shared start of the end-to-end tests, sourced by each e2e_*.sh with the program's path
# as its first argument. E2E_TOOLS names the commands the test needs besides its display
# server. Re-runs the calling script under its own Xvfb server, or with E2E_DISPLAY=wayland
# leaves the compositors to start_weston; then gives it a throw-away XDG_CONFIG_HOME and
# XDG_STATE_HOME in $work, the settings file's path in $conf, the kept session's in
# $session, a script file's in $script, and kills the program whose process id is in $pid
# (and every compositor start_weston started) when the script ends.

program=${1:?usage: $(basename "$0") /path/to/tellora}
[[ -x $program ]] || { echo "FAIL: $program is not an executable"; exit 1; }
E2E_DISPLAY=${E2E_DISPLAY:-x11}

if [[ -z ${TELLORA_E2E_UNDER_XVFB:-} ]]; then
    server=xvfb-run
    [[ $E2E_DISPLAY == wayland ]] && server=weston
    for tool in $server ${E2E_TOOLS:-}; do
        if ! command -v "$tool" >/dev/null; then
            # The set-up installs every tool, so in CI a missing one is a failure.
            [[ -n ${CI:-} ]] && { echo "FAIL: $tool is needed"; exit 1; }
            echo "SKIP: $tool is needed"
            exit 77
        fi
    done
    # E2E_XVFB_SCREENS: the server's screens, one by default. -noreset: the server resets
    # when its last client goes, refusing connections meanwhile, and a program started
    # again right after one ended (a restart after SIGKILL) could not connect.
    if [[ $E2E_DISPLAY != wayland ]]; then
        exec env TELLORA_E2E_UNDER_XVFB=1 xvfb-run -a -s "-noreset ${E2E_XVFB_SCREENS:--screen 0 1280x1024x24}" \
            bash "$0" "$@"
    fi
fi

work=$(mktemp -d)
pid=
compositors=() # start_weston's, each after the one it runs in
cleanup() {
    # Ended and waited for: on SIGTERM the program still writes its kept script into $work.
    if [[ -n $pid ]]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    local i
    for ((i = ${#compositors[@]} - 1; i >= 0; i--)); do
        kill "${compositors[i]}" 2>/dev/null || true
    done
    # E2E_KEEP=folder keeps the run's files there for a look afterwards.
    [[ -n ${E2E_KEEP:-} ]] && cp -r "$work" "$E2E_KEEP"
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_CONFIG_HOME=$work/config
# The kept script (hot exit) lives here, never in the real ~/.local/state.
export XDG_STATE_HOME=$work/state
session=$XDG_STATE_HOME/Tellora/session.json
conf=$XDG_CONFIG_HOME/Tellora/Tellora.conf
script=$work/script.txt
if [[ $E2E_DISPLAY == wayland ]]; then
    export QT_QPA_PLATFORM=wayland
    # Wayland clients and the compositor meet in XDG_RUNTIME_DIR, which must be private.
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
else
    export QT_QPA_PLATFORM=xcb
fi

# Says why the test failed, with what the program printed, and ends it. A script that must
# say more defines its own after sourcing this file.
fail() {
    echo "FAIL: $*"
    sed 's/^/    /' "$work/${E2E_LOG:-program.log}"
    exit 1
}

# Writes a plain script of $1 numbered lines (CR LF) to $script; $2 is a line's printf
# form, %d standing for its number.
write_script() {
    local i form=${2:-'Line %d: the presenter reads this sentence aloud, word by word.'}
    for ((i = 1; i <= $1; i++)); do
        # shellcheck disable=SC2059 # the form is the format
        printf "$form\r\n" "$i"
    done >"$script"
}

# Presses keys in the focused window and gives the program a moment to act on them.
key() { xdotool key --clearmodifiers "$@"; sleep 0.2; }

# Gives the window $1 (the main window by default) the keyboard focus; no window manager
# runs here to give it.
focus_window() {
    xdotool windowfocus --sync "${1:-$window}" 2>/dev/null || xdotool windowfocus "${1:-$window}"
}

# Prints the id of the first visible window whose name matches $1 as soon as one shows, up
# to $2 seconds (5 by default); fails when none came.
wait_window() {
    local id tries=$((${2:-5} * 20))
    for ((; tries > 0; tries--)); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

# Waits up to $2 seconds (5 by default) until no visible window's name matches $1.
wait_window_gone() {
    local tries=$((${2:-5} * 20))
    for ((; tries > 0; tries--)); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    return 1
}

# Starts the program with the given arguments, its output in $work/${E2E_LOG:-program.log},
# and waits up to 30 s for its main window; sets $pid, and $window (empty when none came).
start_program() {
    "$program" "$@" >"$work/${E2E_LOG:-program.log}" 2>&1 &
    pid=$!
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name '^Tellora$' 2>/dev/null | head -n 1) || true
        [[ -n $window ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
}

# start_program, then fails the test with the program's output when no window came, naming
# the line of the start that failed (a script may start the program many times).
start_program_or_fail() {
    start_program "$@"
    [[ -n $window ]] || fail "no window named Tellora appeared (started at $(basename "$0"):${BASH_LINENO[0]})"
}

# Waits up to $1 seconds (10 by default) for the program to end, then sets $status to its
# exit status and empties $pid; fails while it still runs.
wait_exit() {
    local tries=$((${1:-10} * 10))
    for ((; tries > 0; tries--)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            status=0
            wait "$pid" || status=$?
            pid=
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Presses the keys given after $1 and $2 until a screenshot differs from the one in $1, at
# most $2 times half a second apart (the script may not be in place at the first press);
# fails when the screen never changed.
press_until_changed() {
    local before=$1 tries=$2
    shift 2
    for ((; tries > 0; tries--)); do
        xdotool key --clearmodifiers "$@"
        sleep 0.5
        import -window root "$work/after.ppm"
        cmp -s "$before" "$work/after.ppm" || return 0
    done
    return 1
}

# Starts a Weston named $1 with the options that follow (on the pixman renderer, no GPU
# needed), its log in $work/$1.log, and waits up to 10 s for its socket, named in $socket
# then; fails the test with the log when none came.
start_weston() {
    local name=$1
    shift
    socket=tellora-e2e-$name-$$
    weston --use-pixman --socket="$socket" --idle-time=0 --no-config "$@" >"$work/$name.log" 2>&1 &
    compositors+=($!)
    for _ in $(seq 100); do
        [[ -S $XDG_RUNTIME_DIR/$socket ]] && return 0
        kill -0 "${compositors[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: Weston did not start ($socket)"
    sed 's/^/    /' "$work/$name.log"
    exit 1
}

# Runs the program for $1 seconds on the compositor of $socket with the arguments that
# follow, its output in $work/program.log, and ends it.
run_for() {
    local seconds=$1
    shift
    WAYLAND_DISPLAY=$socket "$program" "$@" >"$work/program.log" 2>&1 &
    pid=$!
    sleep "$seconds"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}
