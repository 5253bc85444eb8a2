#!/usr/bin/env bash
# End to end under Wayland: Tellora runs as a client of a headless Weston and its frames
# follow the compositor's frame callbacks.
#   e2e_wayland.sh /path/to/tellora
# Starts its own Weston (headless back end, no display or GPU needed, also as root) on a
# private XDG_RUNTIME_DIR, runs a script with --run 16 --frame-stats for a few seconds and
# reads the meter: frames keep coming while the prompter runs and the script moves.
set -euo pipefail

E2E_DISPLAY=wayland
E2E_TOOLS="python3"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

start_weston headless --backend=headless-backend.so --width=1280 --height=1024
write_script 400 'Line %d: the presenter reads this sentence aloud, word by word, at an even pace.'
run_for 5 --frame-stats --run 16 "$script"

python3 - "$work/program.log" <<'PY'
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
