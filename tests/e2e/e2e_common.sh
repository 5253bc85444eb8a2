# Shared start of the end-to-end tests, sourced by each e2e_*.sh with the program's path
# as its first argument. E2E_TOOLS names the commands the test needs besides xvfb-run.
# Re-runs the calling script under its own Xvfb server, then gives it a throw-away
# XDG_CONFIG_HOME and XDG_STATE_HOME in $work, the settings file's path in $conf, the
# kept session's in $session, and kills the program
# whose process id is in $pid when the script ends.

program=${1:?usage: $(basename "$0") /path/to/tellora}
[[ -x $program ]] || { echo "FAIL: $program is not an executable"; exit 1; }

if [[ -z ${TELLORA_E2E_UNDER_XVFB:-} ]]; then
    for tool in xvfb-run ${E2E_TOOLS:-}; do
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
    exec env TELLORA_E2E_UNDER_XVFB=1 xvfb-run -a -s "-noreset ${E2E_XVFB_SCREENS:--screen 0 1280x1024x24}" \
        bash "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
    # Ended and waited for: on SIGTERM the program still writes its kept script into $work.
    if [[ -n $pid ]]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    # E2E_KEEP=folder keeps the run's files there for a look afterwards.
    [[ -n ${E2E_KEEP:-} ]] && cp -r "$work" "$E2E_KEEP"
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_CONFIG_HOME=$work/config
# The kept script (hot exit) lives here, never in the real ~/.local/state.
export XDG_STATE_HOME=$work/state
session=$XDG_STATE_HOME/Tellora/session.json
export QT_QPA_PLATFORM=xcb
conf=$XDG_CONFIG_HOME/Tellora/Tellora.conf

# Says why the test failed, with what the program printed, and ends it. A script that must
# say more defines its own after sourcing this file.
fail() {
    echo "FAIL: $*"
    sed 's/^/    /' "$work/${E2E_LOG:-program.log}"
    exit 1
}

# Presses keys in the focused window and gives the program a moment to act on them.
key() { xdotool key --clearmodifiers "$@"; sleep 0.2; }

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

# Writes a plain script of $2 numbered lines (CR LF) to the file $1.
write_script() {
    local i
    for ((i = 1; i <= $2; i++)); do
        printf 'Line %d: the presenter reads this sentence aloud, word by word.\r\n' "$i"
    done >"$1"
}

# start_program, then fails the test with the program's output when no window came.
start_program_or_fail() {
    start_program "$@"
    [[ -n $window ]] || fail "no window named Tellora appeared"
}
