#!/usr/bin/env bash
# End to end under Wayland: Tellora runs as a client of a headless Weston and its frames
# follow the compositor's frame callbacks.
#   e2e_wayland.sh /path/to/tellora
# Starts its own Weston (headless back end, no display or GPU needed, also as root) on a
# private XDG_RUNTIME_DIR, runs a script with --run 16 --frame-stats for a few seconds and
# reads the meter: frames keep coming while the prompter runs and the script moves.
set -euo pipefail

program=${1:?usage: $(basename "$0") /path/to/tellora}
[[ -x $program ]] || { echo "FAIL: $program is not an executable"; exit 1; }
for tool in weston python3; do
    if ! command -v "$tool" >/dev/null; then
        [[ -n ${CI:-} ]] && { echo "FAIL: $tool is needed"; exit 1; }
        echo "SKIP: $tool is needed"
        exit 77
    fi
done

work=$(mktemp -d)
weston_pid=
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Wayland clients and the compositor meet in XDG_RUNTIME_DIR, which must be private.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME=$work/config
export XDG_STATE_HOME=$work/state # the kept session of the run is the test's, not the user's
socket=tellora-e2e-$$
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --socket="$socket" \
    --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ ! -S $XDG_RUNTIME_DIR/$socket ]]; then
    echo "FAIL: Weston did not start"
    sed 's/^/    /' "$work/weston.log"
    exit 1
fi

script=$work/script.txt
for i in $(seq 1 400); do
    printf 'Line %d: the presenter reads this sentence aloud, word by word, at an even pace.\r\n' "$i"
done >"$script"

WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$program" --frame-stats --run 16 "$script" \
    >"$work/stats.log" 2>&1 &
pid=$!
sleep 5
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

python3 - "$work/stats.log" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
pattern = re.compile(r"frame-stats surface=operator frames=(\d+) mean_px=(\d+\.\d\d) sd_px=(\d+\.\d\d) "
                     r"max_interval_ms=(\d+\.\d) still=(\d+) running=([01])")
seconds = [m.groups() for m in pattern.finditer(text)]
running = [s for s in seconds if s[5] == "1"][1:]  # the first second holds the start
if len(running) < 2:
    sys.exit("FAIL: the meter shows fewer than two running seconds under Wayland:\n" + text)
# Frames must come from the compositor at its pace, and the script must move in them.
good = [s for s in running if int(s[0]) >= 20 and float(s[1]) > 0]
if len(good) < len(running) - 1:
    sys.exit("FAIL: frames did not follow the compositor while running:\n" + text)
print(f"PASS: under Weston, {len(good)} of {len(running)} running seconds showed moving frames:")
print("".join("    " + m.group(0) + "\n" for m in pattern.finditer(text)), end="")
PY
