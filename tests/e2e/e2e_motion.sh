#!/usr/bin/env bash
# End to end: while the prompter runs, the script moves on screen all the time, in the
# operator's window and in the talent output alike.
#   e2e_motion.sh /path/to/tellora
# Two X screens. Opens a script in full screen, the output on the second screen (F11),
# starts at speed 1 (the operator places the script between pixels, the output in whole
# pixels) and then at speed 16 (both move whole pixels a frame, scrolling what they show),
# and takes screenshots of both windows about half a second apart: each must differ from
# the one before. A window that keeps its pixels while the place moves on (a paint of the
# wrong place, a flush that never comes) fails here even when one later screenshot moved.
set -euo pipefail

E2E_TOOLS="xdotool import python3"
E2E_XVFB_SCREENS="-screen 0 1280x1024x24 -screen 1 1024x600x24"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

write_script 600

start_program_or_fail "$script"
focus_window
key Return F11 # full screen: the prompter area is the window; the output opens
output=$(wait_window '^Tellora Talent Output$') || fail "no talent output window appeared"
focus_window
sleep 0.5

# Screenshots $1-1.ppm ... $1-8.ppm of the operator's window and $1-out-N.ppm of the output.
shots() {
    local k
    for k in $(seq 8); do
        sleep 0.4
        import -window "$window" -depth 8 "$work/$1-$k.ppm"
        import -display "${DISPLAY%.*}.1" -window root -depth 8 "$work/$1-out-$k.ppm"
    done
}

# Fails when two screenshots in a row of either window show the same script area.
check() {
    python3 - "$work" "$1" "$(dirname "${BASH_SOURCE[0]}")" <<'PY'
import hashlib, sys

sys.path.insert(0, sys.argv[3])
from ppm import read_ppm

work, name = sys.argv[1], sys.argv[2]

def area(path, operator):
    width, height, pixels = read_ppm(path)
    # The operator's prompter area: right of the handles' strip, clear of the band's
    # handles and the window's edges; the output shows only the script.
    x0, x1 = (20, width - 20) if operator else (0, width)
    y0, y1 = (height // 10, height * 9 // 10) if operator else (0, height)
    rows = (pixels[3 * (y * width + x0):3 * (y * width + x1)] for y in range(y0, y1))
    return hashlib.md5(b"".join(rows)).hexdigest()[:8]

failed = []
for label, prefix, operator in (("operator", f"{name}-", True), ("output", f"{name}-out-", False)):
    seen = [area(f"{work}/{prefix}{k}.ppm", operator) for k in range(1, 9)]
    print(f"{name} {label}: {' '.join(seen)}")
    if any(a == b for a, b in zip(seen, seen[1:])):
        failed.append(label)
if failed:
    sys.exit(f"FAIL: at {name} the script stood still on screen in the {' and the '.join(failed)} window")
PY
}

key space # speed 1
sleep 1
shots slow
for _ in $(seq 15); do xdotool key --clearmodifiers Right; done # speed 16
sleep 1
shots fast
result=0
check slow || result=1
check fast || result=1
[[ $result == 0 ]] || fail "a window stopped changing while the prompter ran"
echo "PASS: both windows changed at every screenshot at speeds 1 and 16"
