#!/usr/bin/env bash
# End to end: the talent output opens on the second screen and shows the operator's script
# at the operator's place: its first visible line is the operator's line as many lines above
# the reading line, and the line on its reading line is the operator's.
#   e2e_output.sh /path/to/tellora
# Two X screens, the second as wide as the operator's script, so both draw the text at the
# same size and the lines can be compared pixel for pixel.
set -euo pipefail

E2E_TOOLS="xdotool import python3"
E2E_XVFB_SCREENS="-screen 0 1280x1024x24 -screen 1 800x300x24"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

for i in $(seq 1 150); do
    printf 'Line %d: the presenter reads this sentence aloud, word %d of the script.\r\n' "$i" "$((i * 7))"
done >"$script"

start_program_or_fail "$script"
xdotool windowsize --sync "$window" 800 600 # the script 800 wide, like the second screen
xdotool key --window "$window" Next Next F11
output=$(wait_window '^Tellora Talent Output$') || fail "no talent output window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT, SCREEN
[[ $SCREEN == 0 ]] || { echo "FAIL: the main window is on screen $SCREEN"; exit 1; }
screen=$(xdotool getwindowgeometry "$output" | sed -n 's/.*(screen: \([0-9]*\)).*/\1/p')
[[ $screen == 1 ]] || { echo "FAIL: the output is on screen '$screen', not the second"; exit 1; }

status=1
for attempt in $(seq 20); do
    sleep 0.3
    import -display "${DISPLAY%.*}.0" -window root -depth 8 "$work/operator.ppm"
    import -display "${DISPLAY%.*}.1" -window root -depth 8 "$work/output.ppm"
    set +e
    python3 - "$work/operator.ppm" "$work/output.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" "$(dirname "${BASH_SOURCE[0]}")" \
        >"$work/check.txt" 2>&1 <<'PY'
import sys

sys.path.insert(0, sys.argv[7])
from ppm import read_ppm as load

def region(image, x0, y0, x1, y1):
    width, _, pixels = image
    return [[pixels[3 * (y * width + x):3 * (y * width + x) + 3] for x in range(x0, x1)] for y in range(y0, y1)]

def bands(rows):
    """Runs of rows with ink (text), and the rows of the reading line (green over all)."""
    ink = [sum(1 for p in row if p[0] + p[1] + p[2] < 300) >= 2 for row in rows]
    green = [sum(1 for p in row if p[1] > p[0] + 40 and p[1] > p[2] + 40) > 0.6 * len(row) for row in rows]
    runs, start = [], None
    for y, v in enumerate(ink + [False]):
        if v and start is None:
            start = y
        elif not v and start is not None:
            runs.append((start, y))
            start = None
    # Only lines wholly inside: not cut by the top or the bottom edge.
    runs = [r for r in runs if r[0] > 0 and r[1] < len(rows)]
    line = [y for y, g in enumerate(green) if g]
    return runs, (line[0] + line[-1]) / 2 if line else None

def difference(a, b):
    """Smallest mean difference of two line images over small shifts (different margins)."""
    best = 1e9
    height = min(len(a), len(b))
    for dy in (-1, 0, 1):
        for dx in range(-20, 21):
            total = count = 0
            for y in range(2, height - 2):
                ra, rb = a[y], b[min(max(y + dy, 0), len(b) - 1)]
                for x in range(30, 420, 2):
                    pa, pb = ra[x], rb[x + dx]
                    total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
                    count += 1
            best = min(best, total / count)
    return best

op_path, out_path, wx, wy, ww, wh = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:7])
operator, output = load(op_path), load(out_path)
# The prompter area: the window's top part, above the control panel (the reading line is
# in its middle, so the rows down to twice its height cover it).
op_rows = region(operator, wx, wy, wx + ww, wy + wh)
op_runs, op_line = bands(op_rows)
out_rows = region(output, 0, 0, output[0], output[1])
out_runs, out_line = bands(out_rows)
if op_line is None or out_line is None or not out_runs:
    print("reading line or text not found yet")
    sys.exit(2)
op_runs = [r for r in op_runs if r[1] < 2 * op_line]
at = lambda runs, y: min(range(len(runs)), key=lambda i: abs((runs[i][0] + runs[i][1]) / 2 - y))
op_read, out_read = at(op_runs, op_line), at(out_runs, out_line)
first = op_read - out_read  # the operator's line that should be the output's first
if first < 1 or first + 1 >= len(op_runs):
    print(f"the operator shows too few lines above its reading line ({op_read}, output {out_read})")
    sys.exit(1)
crop = lambda rows, run: rows[max(0, run[0] - 3):run[1] + 3]
shown = crop(out_rows, out_runs[0])
same = difference(shown, crop(op_rows, op_runs[first]))
above = difference(shown, crop(op_rows, op_runs[first - 1]))
below = difference(shown, crop(op_rows, op_runs[first + 1]))
print(f"output's first line against the operator's line {first}: {same:.1f}; "
      f"against the lines above and below: {above:.1f}, {below:.1f}")
sys.exit(0 if same < 8 and same * 3 < min(above, below) else 1)
PY
    status=$?
    set -e
    [[ $status -ne 2 ]] && break
done
cat "$work/check.txt"
if [[ $status -ne 0 ]]; then
    echo "FAIL: the output's first visible line is not the operator's"
    exit 1
fi
echo "PASS: the talent output shows the operator's lines on the second screen"
