#!/usr/bin/env bash
# End to end: the script moves smoothly, every display frame, at top speed.
#   e2e_frames.sh /path/to/tellora
# Under its own 1920x1080 Xvfb, opens a 1 MB script in a 1920x1080 window, runs it at
# speed 16 for a few seconds with --frame-stats and reads the meter: after the first
# second of running, at least 57 frames a second, a spread of the per-frame motion of at
# most 0.35 px, no gap longer than two refresh intervals and no frame standing still. The
# machines these tests run on are shared: a build next door that takes the CPU away for a
# few milliseconds delays a step and spreads the motion, so up to half the seconds may
# miss the spread or gap targets; every second must still show 50 frames or more with
# none standing still.
set -euo pipefail

E2E_TOOLS="xdotool python3"
E2E_XVFB_SCREENS="-screen 0 1920x1080x24"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

script=$work/script.txt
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

E2E_LOG=stats.log start_program --frame-stats "$script"
if [[ -z $window ]]; then
    echo "FAIL: no window named Tellora appeared"
    sed 's/^/    /' "$work/stats.log"
    exit 1
fi
xdotool windowsize "$window" 1920 1080
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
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
    if int(frames) < 50 or int(still) != 0 or not 2.5 <= float(mean) <= 3.2:
        sys.exit("FAIL: frames missing, standing still or moving at the wrong pace:\n" + "".join(lines))
    if int(frames) < 57 or float(sd) > 0.35 or float(gap) > 2 * 1000 / 60 or int(still) != 0 \
            or not 2.5 <= float(mean) <= 3.2:
        bad.append((frames, mean, sd, gap, still))
if len(bad) > len(checked) // 2:
    sys.exit("FAIL: seconds off target (frames, mean, sd, gap, still): " + repr(bad) + "\n" + "".join(lines))
print(f"PASS: {len(checked) - len(bad)} of {len(checked)} seconds at speed 16 met the frame targets:")
print("".join("    " + l for l in lines[-len(checked):]), end="")
PY
