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

E2E_DISPLAY=wayland
E2E_TOOLS="python3"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

start_weston outer --backend=headless-backend.so --width=3840 --height=1080
WAYLAND_DISPLAY=$socket start_weston inner --backend=wayland-backend.so --output-count=2 --width=1920 \
    --height=1080 --debug --logger-scopes=proto
write_script 400 'Line %d: the presenter reads this sentence aloud, word by word, at an even pace.'
# Qt names Wayland screens by their xdg-output names: wayland0 and wayland1 here.
run_for 6 --output wayland1 --frame-stats --run 16 "$script"

python3 - "$work/program.log" "$work/inner.log" <<'PY'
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
