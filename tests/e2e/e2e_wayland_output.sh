#!/usr/bin/env bash
# End to end under Wayland with two outputs: the talent output opens full screen on the
# second output and both surfaces' frames follow the compositor.
#   e2e_wayland_output.sh /path/to/tellora
# Weston's headless back end makes one output only, so a second Weston runs inside it on
# its Wayland back end with two outputs (both on the pixman renderer, no GPU needed);
# Tellora is a client of the inner one. It starts with --output on the second output,
# --run 16 --frame-stats, and the test reads both meter lines and, from the inner
# compositor's protocol log, that the output asked for full screen on the second output
# and its surface entered it.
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
outer_pid=
inner_pid=
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    [[ -n $inner_pid ]] && kill "$inner_pid" 2>/dev/null || true
    [[ -n $outer_pid ]] && kill "$outer_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Wayland clients and the compositor meet in XDG_RUNTIME_DIR, which must be private.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME=$work/config
export XDG_STATE_HOME=$work/state # the kept session of the run is the test's, not the user's

wait_for_socket() { # socket, compositor's pid, log
    for _ in $(seq 100); do
        [[ -S $XDG_RUNTIME_DIR/$1 ]] && return 0
        kill -0 "$2" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: Weston did not start ($1)"
    sed 's/^/    /' "$3"
    exit 1
}

outer=tellora-e2e-outer-$$
weston --backend=headless-backend.so --use-pixman --width=3840 --height=1080 --socket="$outer" \
    --idle-time=0 --no-config >"$work/outer.log" 2>&1 &
outer_pid=$!
wait_for_socket "$outer" "$outer_pid" "$work/outer.log"
inner=tellora-e2e-inner-$$
WAYLAND_DISPLAY=$outer weston --backend=wayland-backend.so --use-pixman --output-count=2 --width=1920 \
    --height=1080 --socket="$inner" --idle-time=0 --no-config --debug --logger-scopes=proto \
    >"$work/inner.log" 2>&1 &
inner_pid=$!
wait_for_socket "$inner" "$inner_pid" "$work/inner.log"

script=$work/script.txt
for i in $(seq 1 400); do
    printf 'Line %d: the presenter reads this sentence aloud, word by word, at an even pace.\r\n' "$i"
done >"$script"

# Qt names Wayland screens by their xdg-output names: wayland0 and wayland1 here.
WAYLAND_DISPLAY=$inner QT_QPA_PLATFORM=wayland "$program" --output wayland1 --frame-stats --run 16 "$script" \
    >"$work/stats.log" 2>&1 &
pid=$!
sleep 6
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

python3 - "$work/stats.log" "$work/inner.log" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
log = open(sys.argv[2], errors="replace").read()
pattern = re.compile(r"frame-stats surface=(operator|talent) frames=(\d+) mean_px=(\d+\.\d\d) sd_px=(\d+\.\d\d) "
                     r"max_interval_ms=(\d+\.\d) still=(\d+) running=([01])")
lines = [m.groups() for m in pattern.finditer(text)]
for surface in ("operator", "talent"):
    running = [s for s in lines if s[0] == surface and s[6] == "1"][1:]  # the first second holds the start
    if len(running) < 2:
        sys.exit(f"FAIL: the meter shows fewer than two running seconds of the {surface} surface:\n" + text)
    good = [s for s in running if int(s[1]) >= 20 and float(s[2]) > 0]
    if len(good) < len(running) - 1:
        sys.exit(f"FAIL: the {surface} surface's frames did not follow the compositor while running:\n" + text)

# The program is the client that titled a window as the talent output; the second
# output's object for it comes from its xdg-output name, and the full-screen request and
# the surface's entering must name that object.
client = re.search(r"client (0x[0-9a-f]+) rq xdg_toplevel@\d+\.set_title\(\"Tellora Talent Output\"\)", log)
if not client:
    sys.exit("FAIL: no talent output window was made:\n" + text)
client = client.group(1)
mine = [l for l in log.splitlines() if f"client {client} " in l]
xdg = {m.group(2): m.group(1) for l in mine
       if (m := re.search(r"get_xdg_output\(new id zxdg_output_v1@(\d+), wl_output@(\d+)\)", l))}
second = next((output for output, x in xdg.items()
               if any(f"zxdg_output_v1@{x}.name(\"wayland1\")" in l for l in mine)), None)
if second is None:
    sys.exit("FAIL: the program was not told of an output named wayland1")
if not any(f"set_fullscreen(wl_output@{second})" in l for l in mine):
    sys.exit(f"FAIL: the talent output did not ask for full screen on wayland1 (wl_output@{second})")
if not any(re.search(rf"wl_surface@\d+\.enter\(wl_output@{second}\)", l) for l in mine):
    sys.exit("FAIL: no surface of the program entered wayland1")
print("PASS: under Weston with two outputs, the talent output is full screen on wayland1 and both surfaces "
      "showed moving frames:")
print("".join("    " + m.group(0) + "\n" for m in pattern.finditer(text)), end="")
PY
