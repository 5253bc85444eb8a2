#!/usr/bin/env bash
# End to end: the reading line lies over the script as a translucent band, so the text
# under it stays visible.
#   e2e_band.sh /path/to/tellora
# Runs its own Xvfb server (xvfb-run -a) and a throw-away XDG_CONFIG_HOME, opens a long
# script, takes a screenshot and checks the band's pixels: a blend of the line colour with
# the background and with the darker text, never the line colour alone.
set -euo pipefail

E2E_TOOLS="xdotool import python3"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

# A script long enough to fill the prompter area with text, lines ending in CR LF.
write_script 120 'Line %d: the presenter reads this sentence aloud, word by word, at an even pace.'

start_program_or_fail "$script"
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT

# Looks for rows where the line colour dominates across most of the window, then sorts
# the pixels in them. Exit status 0 when the band is a blend, 2 when no band was found
# yet, 3 when no text shows through it (the script may not be drawn yet: it opens once
# the window is on screen), 1 when the band hides what lies under it.
check_band() {
    python3 - "$1" "$X" "$Y" "$WIDTH" "$HEIGHT" "$(dirname "${BASH_SOURCE[0]}")" <<'PY'
import sys

sys.path.insert(0, sys.argv[6])
from ppm import read_ppm

path, wx, wy, ww, wh = sys.argv[1], *map(int, sys.argv[2:6])
width, height, pixels = read_ppm(path)

def rgb(x, y):
    i = 3 * (y * width + x)
    return pixels[i], pixels[i + 1], pixels[i + 2]

x0, x1 = max(0, wx), min(width, wx + ww)
y0, y1 = max(0, wy), min(height, wy + wh)
line = None  # the line colour: green by default (0, 192, 0)
rows = []
for y in range(y0, y1):
    row = [rgb(x, y) for x in range(x0, x1)]
    greenish = [p for p in row if p[1] > p[0] + 40 and p[1] > p[2] + 40]
    if len(greenish) >= 0.6 * len(row):
        rows.append(row)
if not rows:
    print("no band found in the window")
    sys.exit(2)
band = [p for row in rows for p in row]
pure = sum(1 for r, g, b in band if abs(r - 0) <= 8 and abs(g - 192) <= 8 and abs(b) <= 8)
light = sum(1 for r, g, b in band if 90 <= r <= 170 and g >= 200)  # line over background
dark = sum(1 for r, g, b in band if r < 60 and g < 150)            # line over text
print(f"band rows: {len(rows)}, pixels: {len(band)}, pure line colour: {pure}, "
      f"over background: {light}, over text: {dark}")
if light == 0:
    print("the background does not show through the band")
    sys.exit(1)
if dark == 0:
    print("no text shows through the band")
    sys.exit(3)
if pure > 0.9 * len(band):
    print("the band is the line colour alone")
    sys.exit(1)
PY
}

status=2
for attempt in $(seq 30); do
    import -window root -depth 8 "$work/shot.ppm"
    set +e
    check_band "$work/shot.ppm" >"$work/check.txt" 2>&1
    status=$?
    set -e
    [[ $status -ne 2 && $status -ne 3 ]] && break
    sleep 0.2
done
cat "$work/check.txt"
if [[ $status -ne 0 ]]; then
    echo "FAIL: the reading line is not a translucent band over the text"
    [[ -n ${TELLORA_E2E_KEEP_SHOT:-} ]] && cp "$work/shot.ppm" "$TELLORA_E2E_KEEP_SHOT"
    exit 1
fi
echo "PASS: text under the reading line shows through the band"
