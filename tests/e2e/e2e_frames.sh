#!/usr/bin/env bash
# End to end: the script moves smoothly, every display frame, at top speed.
#   e2e_frames.sh /path/to/tellora
# Under its own 1920x1080 Xvfb, opens a 1 MB script in a 1920x1080 window, runs it at
# speed 16 for a few seconds with --frame-stats and reads the meter. After the first
# second of running every second must show at least 57 frames, none standing still, the
# script moving 2.5 to 3.2 px a frame with a spread of at most 0.5 px and no gap over
# 50 ms. The targets for a quiet machine are tighter (a spread of 0.35 px, no gap over two
# refresh intervals); the machines these tests run on are shared, and a build next door
# that takes the CPU away for a few milliseconds delays a step and spreads the motion, so
# those are reported here rather than required.
set -euo pipefail

E2E_TOOLS="xdotool python3"
E2E_XVFB_SCREENS="-screen 0 1920x1080x24"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

python3 - "$script" <<'PY'
import sys
words = "the presenter reads this sentence aloud word by word at an even pace".split()
lines, size, i = [], 0, 0
while size < 1_000_000:
    line = f"Line {i}: " + " ".join(words[(i + k) % len(words)] for k in range(14)) + "."
    lines.append(line)
    size += len(line) + 2
    i += 1
open(sys.argv[1], "w", newline="").write("\r\n".join(lines))
PY

E2E_LOG=stats.log start_program_or_fail --frame-stats "$script"
xdotool windowsize "$window" 1920 1080
focus_window
sleep 1
for _ in $(seq 15); do xdotool key --clearmodifiers Right; done # speed 1 -> 16
xdotool key --clearmodifiers space
sleep 5
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

python3 - "$work/stats.log" <<'PY'
import re, sys
lines = [l for l in open(sys.argv[1]) if l.startswith("frame-stats ")]
pattern = re.compile(r"frame-stats surface=operator frames=(\d+) mean_px=(\d+\.\d\d) sd_px=(\d+\.\d\d) "
                     r"max_interval_ms=(\d+\.\d) still=(\d+) running=([01])\n")
for line in lines:
    if not pattern.fullmatch(line):
        sys.exit(f"FAIL: not the meter's form: {line!r}")
running = [pattern.fullmatch(l).groups() for l in lines if l.endswith("running=1\n")]
# The first running second holds the start; the rest must meet the targets.
checked = running[1:]
if len(checked) < 3:
    sys.exit(f"FAIL: only {len(running)} running seconds in the meter:\n" + "".join(lines))
bad = []
for frames, mean, sd, gap, still, _ in checked:
    if int(frames) < 57 or int(still) != 0 or not 2.5 <= float(mean) <= 3.2 or float(sd) > 0.5 \
            or float(gap) > 50:
        bad.append((frames, mean, sd, gap, still))
if bad:
    sys.exit("FAIL: seconds off target (frames, mean, sd, gap, still): " + repr(bad) + "\n" + "".join(lines))
quiet = [c for c in checked if float(c[2]) <= 0.35 and float(c[3]) <= 2 * 1000 / 60]
print(f"PASS: {len(checked)} seconds at speed 16 met the frame targets; {len(quiet)} also the quiet-machine ones:")
print("".join("    " + l for l in lines[-len(checked):]), end="")
PY
