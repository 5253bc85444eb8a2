#!/usr/bin/env bash
# End to end: the reader's place and full screen hold on a real X server.
#   e2e_place.sh /path/to/tellora
# Checks the first window's size, moves a script by hand, then enters full screen (F9) and resizes the window: the
# character at the reading line (as the kept session records it) stays the same. Then
# Space in full screen starts the prompter and full screen stays on: the bottom of the
# window still shows the script's pale background instead of the toolbar, and the
# script moves.
set -euo pipefail

E2E_TOOLS="xdotool import python3"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

write_script 400 'Line %d.'

# The character at the reading line as last saved.
saved_place() {
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["readingCharacter"])' "$session"
}

# Waits until the session file is newer than $1, then a little longer for changes that
# came in the same burst (the save follows a second after the last one).
wait_saved_after() {
    for _ in $(seq 40); do
        if [[ $session -nt $1 ]]; then
            sleep 1.5
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start_program_or_fail "$script"
focus_window
sleep 0.3
# The first window is wider than the designed 592 x 431, so its toolbar fits one row.
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH -gt 592 && $HEIGHT -ge 431 ]] || fail "the first window is only ${WIDTH}x${HEIGHT}"

touch "$work/mark"; sleep 0.05
key Next Next Next Next
wait_saved_after "$work/mark" || fail "the place was not saved after moving"
before=$(saved_place) || fail "no place saved"

touch "$work/mark"; sleep 0.05
key F9
wait_saved_after "$work/mark" || fail "nothing saved after F9"
[[ $(saved_place) == "$before" ]] || fail "F9 moved the place from character $before to $(saved_place)"

touch "$work/mark"; sleep 0.05
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool windowsize "$window" $((WIDTH * 2 / 3)) $((HEIGHT * 3 / 4))
wait_saved_after "$work/mark" || fail "nothing saved after the resize"
[[ $(saved_place) == "$before" ]] || fail "the resize moved the place from character $before to $(saved_place)"

# Share of the script's pale background (255, 255, 192) in the bottom rows of the window.
pale_bottom() {
    import -window "$window" -depth 8 "$work/shot.ppm"
    python3 - "$work/shot.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
width, height = int(fields[1]), int(fields[2])
pixels = data[pos:]
rows = range(max(0, height - 24), height - 6)
pale = total = 0
for y in rows:
    for x in range(width // 4, width * 3 // 4):
        i = 3 * (y * width + x)
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        total += 1
        pale += r > 240 and g > 240 and 170 < b < 215
print(f"{pale / total:.2f}")
PY
}

[[ $(pale_bottom) > 0.50 ]] || fail "full screen shows no script at the window's bottom: $(pale_bottom)"
cp "$work/shot.ppm" "$work/before-space.ppm"
key space
sleep 1
share=$(pale_bottom)
[[ $share > 0.50 ]] || fail "Space left full screen (pale share at the bottom $share)"
cmp -s "$work/before-space.ppm" "$work/shot.ppm" && fail "Space did not start the prompter: the script did not move"
echo "PASS: the place survived F9 and a resize; Space started the prompter and full screen stayed on"
