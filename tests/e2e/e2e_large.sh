#!/usr/bin/env bash
# End to end: a long script named on the command line, at a large font, gives a window at
# once and is shown in it.
#   e2e_large.sh /path/to/tellora
# A 1.25 MB script at 48 points: laid out before the window showed, at the width the
# script box has then, this took far longer than any test can wait. Checks that the
# window comes, that End then moves the script, and that Esc ends the program.
set -euo pipefail

E2E_TOOLS="xdotool import cmp"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

mkdir -p "$(dirname "$conf")"
printf '[General]\nFontSize=48\n' >"$conf"

script=$work/script.txt
line='The presenter reads this line of the long script aloud, at an even pace, to the end.'
for i in $(seq 1 15000); do
    printf '%s %d\r\n' "$line" "$i"
done >"$script"

start_program "$script"
[[ -n $window ]] || fail "no window named Tellora appeared within 30 s"

# The script is in place once End moves what the window shows.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
moved=
import -window root "$work/before.ppm"
for _ in $(seq 120); do
    xdotool key --clearmodifiers End
    sleep 0.5
    import -window root "$work/after.ppm"
    if ! cmp -s "$work/before.ppm" "$work/after.ppm"; then
        moved=yes
        break
    fi
done
[[ -n $moved ]] || fail "the script never moved to its end"

xdotool key --clearmodifiers Escape
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { pid=; break; }
    sleep 0.1
done
[[ -z $pid ]] || fail "Esc did not end the program"
echo "PASS: the window came at once and the long script was shown"
