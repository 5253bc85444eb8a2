#!/usr/bin/env bash
# End to end: the mirrored prompter area is the unmirrored one flipped.
#   e2e_mirror.sh /path/to/tellora
# Under its own Xvfb, opens a script in full screen (toolbar and panel hidden, so the
# prompter area is known: from x = 7 px to the window's right edge and beyond by 7 px,
# from the top to 50 twips above the bottom), takes a screenshot, flips with F12 (left to
# right, then after two more presses both ways) and compares each screenshot with the
# first one flipped about the prompter area's centre.
set -euo pipefail

E2E_TOOLS="xdotool import python3"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

write_script 200

start_program_or_fail "$script"
focus_window
xdotool key --clearmodifiers Return # full screen
sleep 1
shot() { sleep 0.7; import -window "$window" -depth 8 "$work/$1.ppm"; }
shot plain
xdotool key --clearmodifiers F12
shot horizontal
xdotool key --clearmodifiers F12 F12
shot both
grep -q '^Mirror=both' "$conf" || { echo "FAIL: the mirror was not kept under [Display]"; cat "$conf"; exit 1; }

python3 - "$work" "$(dirname "${BASH_SOURCE[0]}")" <<'PY'
import sys

sys.path.insert(0, sys.argv[2])
from ppm import read_ppm

work = sys.argv[1]
width, height, plain = read_ppm(f"{work}/plain.ppm")
left = 7                                    # picBack starts 100 twips in
area_width = width                          # ... and is as wide as the window
area_height = round((height * 15 - 50) / 15)

def px(img, x, y):
    i = 3 * (y * width + x)
    return img[i:i + 3]

def compare(name, flip_x, flip_y):
    _, _, img = read_ppm(f"{work}/{name}.ppm")
    differing = same_unflipped = total = 0
    for y in range(0, area_height, 2):
        for x in range(left + 7, width, 2):
            u = x - left
            sx = left + (area_width - 1 - u if flip_x else u)
            sy = area_height - 1 - y if flip_y else y
            a, b = px(img, x, y), px(plain, sx, sy)
            total += 1
            if max(abs(a[k] - b[k]) for k in range(3)) > 64:
                differing += 1
            if px(img, x, y) == px(plain, x, y):
                same_unflipped += 1
    if same_unflipped == total:
        sys.exit(f"FAIL: {name}: the screenshot did not change at all")
    if differing > total * 0.005:
        sys.exit(f"FAIL: {name}: {differing} of {total} pixels differ from the flipped screenshot")
    print(f"{name}: {differing} of {total} sampled pixels differ from the flipped original")

compare("horizontal", True, False)
compare("both", True, True)
print("PASS: each mirrored prompter area is the unmirrored one flipped")
PY
